// CGA colour select register (port 3D9, write-only): border, background and the 320-dot palette.
#pragma once

#include <cstdint>

namespace machine {

struct CgaColourSelect {
    uint8_t colour = 0;         // bits 0-3: border in text modes, background and border in
                                // 320-dot modes, the dots' colour in the 640-dot mode
    bool intensity = false;     // bit 4: bright colours 1 to 3 in 320-dot modes
    bool palette_cyan = false;  // bit 5: colours 1 to 3 cyan, magenta, white (else green, red,
                                // brown)
};

// The CGA colours (0-15) that dots 1 to 3 show in the 320-dot modes: the selected palette, or
// with the colour burst off (BIOS mode 5) the third one, cyan, red and white; bright with the
// intensity bit.
struct Cga320DotColours {
    uint8_t colours[3];
};
Cga320DotColours cga_320_dot_colours(const CgaColourSelect& select, bool burst_off);

CgaColourSelect decode_cga_colour_select(uint8_t value);
uint8_t encode_cga_colour_select(const CgaColourSelect& select);
void cga_colour_select_write(uint8_t value);

}  // namespace machine
