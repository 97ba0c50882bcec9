// The picture the adapter sends to the monitor in a graphics mode, read the way its display logic
// reads video memory: the CGA's interleaved banks, the EGA/VGA planes from the CRT controller's
// start address, or the bytes of the 256-colour mode; colours through the CGA's colour select,
// or the attribute controller's palette and (VGA) the DAC.
#include <algorithm>

#include "machine/hardware/colour_signals.h"
#include "machine/hardware/graphics_memory_layout.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/planar_memory.h"
#include "machine/hardware/video_adapter.h"
#include "machine/hardware/video_output.h"

namespace machine {

namespace {

Rgb shown(Rgb levels) {
    return dac_levels_to_rgb(levels);
}

void read_cga_pixels(DisplayedPicture& picture, bool two_colours) {
    uint8_t* out = picture.colour_numbers.data();
    for (unsigned y = 0; y < picture.height_px; ++y) {
        const uint8_t* row = &cga_byte(cga_row_offset(uint16_t(y)));
        for (unsigned x = 0; x < picture.width_px; ++x) {
            *out++ = two_colours ? uint8_t(row[x >> 3] >> (7 - (x & 7)) & 1)
                                 : uint8_t(row[x >> 2] >> (6 - 2 * (x & 3)) & 3);
        }
    }
}

void read_planar_pixels(DisplayedPicture& picture, uint8_t planes_shown) {
    const PlanarMemory& m = planar_memory();
    uint16_t offset = video().crtc.start_address;
    uint8_t* out = picture.colour_numbers.data();
    for (unsigned y = 0; y < picture.height_px; ++y) {
        for (unsigned byte = 0; byte < picture.width_px / 8u; ++byte, ++offset) {
            uint8_t bits[4] = {m.planes[0][offset], m.planes[1][offset], m.planes[2][offset],
                               m.planes[3][offset]};
            for (int shift = 7; shift >= 0; --shift) {
                unsigned n = (bits[0] >> shift & 1) | (bits[1] >> shift & 1) << 1 |
                             (bits[2] >> shift & 1) << 2 | (bits[3] >> shift & 1) << 3;
                *out++ = uint8_t(n & planes_shown);
            }
        }
    }
}

void read_linear_pixels(DisplayedPicture& picture) {
    const uint8_t* pixels = &linear_256_byte(0);
    std::copy(pixels, pixels + picture.colour_numbers.size(), picture.colour_numbers.begin());
}

// The CGA's own colours: the colour select register and, in the 320-dot modes, the palette.
void cga_colours(DisplayedPicture& picture, bool two_colours) {
    const VideoState& v = video();
    const CgaColourSelect& select = v.cga_colour_select;
    if (two_colours) {
        picture.colours[1] = shown(cga_colour_levels(select.colour));
        return;
    }
    picture.colours[0] = shown(cga_colour_levels(select.colour));
    picture.border = picture.colours[0];
    Cga320DotColours dots = cga_320_dot_colours(select, v.mode_control.monochrome);
    for (unsigned n = 1; n < 4; ++n)
        picture.colours[n] = shown(cga_colour_levels(dots.colours[n - 1]));
}

// The attribute controller's output for colour number n: its palette, or in the 256-colour
// mode two palette lookups of the number's halves.
uint8_t attribute_output(const AttributeController& a, unsigned n) {
    if (a.mode_control.eight_bit_colour) {
        return uint8_t((a.palette[n >> 4 & 0x0F] & 0x0F) << 4 | (a.palette[n & 0x0F] & 0x0F));
    }
    uint8_t value = a.palette[n & a.colour_plane_enable & 0x0F];
    if (a.mode_control.palette_bits_5_4)
        value = uint8_t((value & 0x0F) | (a.colour_select & 3) << 4);
    return uint8_t((value & 0x3F) | (a.colour_select & 0x0C) << 4);
}

// What a colour value the attribute controller sends on shows as: through the VGA's DAC, or on
// the EGA's monitor.
Rgb ega_vga_colour(uint8_t value) {
    const VideoState& v = video();
    if (v.adapter == Adapter::vga) return shown(v.dac.colours[value & v.dac.pel_mask]);
    return shown(colour_levels(value, v.display.signals));
}

// The colours of numbers 0 to count - 1, and the border.
void ega_vga_colours(Rgb* colours, unsigned count, Rgb& border) {
    const AttributeController& a = video().attribute;
    border = ega_vga_colour(a.overscan);
    for (unsigned n = 0; n < count; ++n) {
        // While the processor holds the palette the display shows only the overscan colour.
        colours[n] = a.palette_address_source ? ega_vga_colour(attribute_output(a, n)) : border;
    }
}

}  // namespace

bool read_displayed_picture(DisplayedPicture& picture) {
    const DisplayFormat& display = video().display;
    if (display.dots == DotFormat::text) return false;
    picture.width_px = display.width_px;
    picture.height_px = display.height_px;
    picture.colour_numbers.resize(size_t{display.width_px} * display.height_px);
    picture.colours.fill(Rgb{});
    picture.border = Rgb{};
    bool two_colours = display.dots == DotFormat::cga_1_bit;
    switch (display.dots) {
        case DotFormat::cga_2_bits:
        case DotFormat::cga_1_bit:
            read_cga_pixels(picture, two_colours);
            break;
        case DotFormat::planar:
            read_planar_pixels(picture, display.planes_read);
            break;
        case DotFormat::linear_256:
            read_linear_pixels(picture);
            break;
        case DotFormat::text:
            break;
    }
    if (video().adapter == Adapter::cga) {
        cga_colours(picture, two_colours);
    } else {
        ega_vga_colours(picture.colours.data(), unsigned(picture.colours.size()), picture.border);
    }
    return true;
}

void read_text_colours(std::array<Rgb, 16>& colours, Rgb& border) {
    const VideoState& v = video();
    border = Rgb{};
    for (uint8_t n = 0; n < 16; ++n)
        colours[n] = shown(cga_colour_levels(n));
    // The CGA's colour select gives the border; the monochrome attributes have no colours.
    if (v.adapter == Adapter::cga) {
        border = shown(cga_colour_levels(v.cga_colour_select.colour));
    } else if (has_ega_or_vga(v.adapter) && v.display.signals != ColourSignals::monochrome) {
        ega_vga_colours(colours.data(), unsigned(colours.size()), border);
    }
}

}  // namespace machine
