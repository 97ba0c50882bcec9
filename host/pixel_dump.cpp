// --pixels: the displayed graphics page as text, one line per pixel row, each pixel its colour
// number in hex (two digits in the 256-colour mode).
#include <string>

#include "host/front_end.h"
#include "machine/hardware/video_output.h"
#include "machine/bios/video_modes.h"

namespace host {

std::string pixel_dump() {
    machine::DisplayedPicture picture;
    if (!machine::read_displayed_picture(picture)) return "(text mode: no picture)\n";
    static constexpr char hex[] = "0123456789abcdef";
    bool two_digits = machine::current_mode_info().kind == machine::ModeKind::linear_256;
    std::string out;
    out.reserve(picture.colour_numbers.size() * (two_digits ? 2 : 1) + picture.height_px);
    const uint8_t* pixel = picture.colour_numbers.data();
    for (unsigned y = 0; y < picture.height_px; ++y) {
        for (unsigned x = 0; x < picture.width_px; ++x, ++pixel) {
            if (two_digits) out += hex[*pixel >> 4];
            out += hex[*pixel & 0x0F];
        }
        out += '\n';
    }
    return out;
}

}  // namespace host
