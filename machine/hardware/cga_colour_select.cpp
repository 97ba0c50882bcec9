// The CGA colour select register on its port.
#include "machine/hardware/cga_colour_select.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

CgaColourSelect decode_cga_colour_select(uint8_t value) {
    return CgaColourSelect{uint8_t(value & 0x0F), (value & 0x10) != 0, (value & 0x20) != 0};
}

uint8_t encode_cga_colour_select(const CgaColourSelect& s) {
    return uint8_t(s.colour | (s.intensity ? 0x10 : 0) | (s.palette_cyan ? 0x20 : 0));
}

void cga_colour_select_write(uint8_t value) {
    video().cga_colour_select = decode_cga_colour_select(value);
}

}  // namespace machine
