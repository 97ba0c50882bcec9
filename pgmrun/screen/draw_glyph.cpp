// The glyph renderer: a font's pixels written straight into video memory, a pixel at a time, by
// the method of the mode (chosen once a glyph); on EGA and VGA through the plane registers.
#include <algorithm>

#include "machine/hardware/graphics_memory_layout.h"
#include "machine/hardware/video_adapter.h"
#include "pgmrun/pc/plane_registers.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr uint16_t planar_row_bytes = 80;
constexpr uint16_t planar_row_bytes_320 = 40;

enum class Method { none, cga_4_colour, cga_2_colour, planar, planar_2_colour, linear_256 };

Method method_of(int16_t mode) {
    switch (mode) {
        case 4:
        case 5:
            return Method::cga_4_colour;
        case 6:
            return Method::cga_2_colour;
        case 13:
        case 14:
        case 15:
        case 16:
        case 18:
            return Method::planar;
        case 17:
            return Method::planar_2_colour;
        case 19:
            return Method::linear_256;
        default:
            return Method::none;
    }
}

uint16_t cga_offset(int x, int y, int pixels_a_byte) {
    return uint16_t(machine::cga_row_offset(uint16_t(y)) + x / pixels_a_byte);
}

void update_byte(uint16_t segment, uint16_t offset, uint8_t bits, uint8_t value,
                 bool exclusive_or) {
    uint8_t byte = machine::read_byte(segment, offset);
    byte = exclusive_or ? uint8_t(byte ^ (value & bits)) : uint8_t((byte & ~bits) | (value & bits));
    machine::write_byte(segment, offset, byte);
}

// One pixel of the colour. In the planar modes the caller sets write mode 0 and the function
// first and gives the registers back their usual values after the glyph.
void put_pixel(Method method, int x, int y, uint8_t colour, bool exclusive_or) {
    constexpr uint16_t a000 = machine::graphics_segment;
    constexpr uint16_t b800 = machine::colour_segment;
    switch (method) {
        case Method::cga_4_colour: {
            const int shift = 6 - 2 * (x & 3);
            update_byte(b800, cga_offset(x, y, 4), uint8_t(3 << shift),
                        uint8_t((colour & 3) << shift), exclusive_or);
            return;
        }
        case Method::cga_2_colour: {
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            update_byte(b800, cga_offset(x, y, 8), bit, (colour & 1) ? 0xFF : 0x00, exclusive_or);
            return;
        }
        case Method::planar: {
            const uint16_t row_bytes =
                screen.video_mode == 13 ? planar_row_bytes_320 : planar_row_bytes;
            const uint16_t offset = uint16_t(y * row_bytes + x / 8);
            set_graphics_register(graphics_register::bit_mask, uint8_t(0x80 >> (x & 7)));
            // A read loads the latches, which keep the byte's other pixels.
            machine::read_byte(a000, offset);
            if (!exclusive_or) {
                set_sequencer_register(sequencer_register::map_mask, all_planes);
                machine::write_byte(a000, offset, 0x00);
            }
            set_sequencer_register(sequencer_register::map_mask, uint8_t(colour & all_planes));
            machine::write_byte(a000, offset, 0xFF);
            return;
        }
        case Method::planar_2_colour: {
            // One plane of one bit a pixel: any pixel value sets the pixel, whatever its colour.
            update_byte(a000, uint16_t(y * planar_row_bytes + x / 8), uint8_t(0x80 >> (x & 7)),
                        0xFF, exclusive_or);
            return;
        }
        case Method::linear_256: {
            const uint16_t offset = uint16_t(y * machine::linear_256_row_bytes + x);
            update_byte(a000, offset, 0xFF, colour, exclusive_or);
            return;
        }
        case Method::none:
            return;
    }
}

}  // namespace

void draw_glyph(const Glyph& glyph, const uint8_t colours[4], bool exclusive_or, int x, int y) {
    const Method method = method_of(screen.video_mode);
    if (method == Method::none) return;
    const int row_pixels = glyph.row_bytes * 4;
    // The 16-colour and CGA modes draw the advance width of each row, never more than the row
    // holds; the others draw the whole row.
    const int advance = machine::read_byte(glyph.segment, glyph.offset);
    const int pixels = (method == Method::planar_2_colour || method == Method::linear_256)
                           ? row_pixels
                           : std::min(advance, row_pixels);
    const bool planar = method == Method::planar;
    if (planar) {
        set_graphics_register(graphics_register::mode, 0);
        set_graphics_register(graphics_register::function_select,
                              exclusive_or ? exclusive_or_function : replace_function);
    }
    uint16_t row_start = uint16_t(glyph.offset + 1);
    for (int row = 0; row < glyph.rows; ++row, row_start = uint16_t(row_start + glyph.row_bytes)) {
        const int py = y + row;
        if (py < 0 || py >= screen.pixel_height) continue;
        for (int column = 0; column < pixels; ++column) {
            const int px = x + column;
            if (px < 0 || px >= screen.pixel_width) continue;
            const uint8_t byte =
                machine::read_byte(glyph.segment, uint16_t(row_start + column / 4));
            const uint8_t value = uint8_t(byte >> (6 - 2 * (column & 3)) & 3);
            if (value != 0) put_pixel(method, px, py, colours[value], exclusive_or);
        }
    }
    if (planar) {
        set_graphics_register(graphics_register::bit_mask, 0xFF);
        set_sequencer_register(sequencer_register::map_mask, all_planes);
        set_graphics_register(graphics_register::function_select, replace_function);
    }
}

}  // namespace pgmrun
