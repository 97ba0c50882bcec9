// The CGA colour select register on its port.
#include "machine/hardware/cga_colour_select.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

// Turns the colour select byte into fields and back, and derives from those fields the three dot
// colours of the 320-dot modes. Burst off overrides palette_cyan, and intensity adds 8 to each
// colour, so cyan 3 becomes 11.
Cga320DotColours cga_320_dot_colours(const CgaColourSelect& select, bool burst_off) {
    static constexpr uint8_t palettes[3][3] = {{2, 4, 6}, {3, 5, 7}, {3, 4, 7}};
    const uint8_t* palette = palettes[burst_off ? 2 : select.palette_cyan ? 1 : 0];
    uint8_t bright = select.intensity ? 0x08 : 0;
    return Cga320DotColours{
        {uint8_t(palette[0] | bright), uint8_t(palette[1] | bright), uint8_t(palette[2] | bright)}};
}

CgaColourSelect decode_cga_colour_select(uint8_t value) {
    return CgaColourSelect{uint8_t(value & 0x0F), (value & 0x10) != 0, (value & 0x20) != 0};
}

// Bits 6 and 7 are not kept: FFh comes back as 3Fh. The colour is not masked here, so it must
// already be 0-15.
uint8_t encode_cga_colour_select(const CgaColourSelect& s) {
    return uint8_t(s.colour | (s.intensity ? 0x10 : 0) | (s.palette_cyan ? 0x20 : 0));
}

void cga_colour_select_write(uint8_t value) {
    video().cga_colour_select = decode_cga_colour_select(value);
}

}  // namespace machine
