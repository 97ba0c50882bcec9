// Characters and scrolling in the graphics modes: each character cell is drawn from the character
// patterns, 8 x 8 in the 200-line modes (codes 128 to 255 through interrupt vector 1Fh in the CGA
// modes, where a program may point it at patterns of its own), 8 x 14 in the 350-line modes and
// 8 x 16 in the 480-line modes.
#include <algorithm>

#include "machine/bios/graphics_services.h"
#include "machine/bios/bios_data.h"
#include "machine/bios/fonts.h"
#include "machine/hardware/graphics_memory_layout.h"
#include "machine/hardware/planar_memory.h"
#include "machine/bios/host_link.h"
#include "machine/bios/video.h"

namespace machine {

namespace {

// Draws characters and scrolls windows by storing straight into video memory, with the layout
// taken from the current mode. For a character, the cursor gives the first cell, the pattern is
// looked up once, and the same rows are then drawn into one cell after another. Scrolling cuts the
// window to the screen and then copies or fills it one pixel row at a time. Text modes are left
// untouched, and the cursor is read but not moved.
constexpr uint8_t combine_bit = 0x80;
// Four bytes per vector put it at 0x7C: the offset word first, the segment word at 0x7E.
constexpr uint16_t upper_patterns_vector = 0x1F * 4;

unsigned cell_height(const VideoModeInfo& info) {
    // For example, 350 lines in 25 rows give 14, which also selects the pattern table in
    // pattern_of.
    return info.pixel_height / info.rows;
}

// The pattern rows of a character in an 8-line cell, from the ROM or through vector 1Fh.
void eight_line_pattern(const VideoModeInfo& info, uint8_t character, uint8_t rows[8]) {
    uint16_t segment = rom::segment;
    uint16_t offset = uint16_t(rom::font_8x8_low + character * 8);
    if (character >= 128) {
        offset = uint16_t(rom::font_8x8_high + (character - 128) * 8);
        if (info.kind == ModeKind::cga_graphics) {
            // The program's table begins at character 128, so character 130 is read 16 bytes in.
            // The vector is read again on each lookup, so a change takes effect with the next
            // character written.
            offset = uint16_t(read_word(0, upper_patterns_vector) + (character - 128) * 8);
            segment = read_word(0, upper_patterns_vector + 2);
        }
    }
    for (unsigned row = 0; row < 8; ++row)
        rows[row] = read_byte(segment, uint16_t(offset + row));
}

// The result points either into a constant font table or into eight_rows, so the caller's buffer
// must live as long as the pattern is used.
const uint8_t* pattern_of(const VideoModeInfo& info, uint8_t character, uint8_t eight_rows[8]) {
    switch (cell_height(info)) {
        case 14:
            return cp437_8x14[character];
        case 16:
            return cp437_8x16[character];
        default:
            eight_line_pattern(info, character, eight_rows);
            return eight_rows;
    }
}

// The four pixels of a CGA byte from four pattern bits: each set bit takes the colour.
uint8_t spread_2bit(uint8_t bits4, uint8_t colour) {
    uint8_t out = 0;
    for (unsigned i = 0; i < 4; ++i) {
        // Bit 3 is the leftmost dot and lands in bits 7-6: bits 1010 in colour 2 give 0x88. Bits
        // above the low four are ignored, so a caller may pass a whole pattern byte for its right
        // half.
        if (bits4 >> (3 - i) & 1) out = uint8_t(out | (colour & 3) << (6 - 2 * i));
    }
    return out;
}

void store(uint8_t& byte, uint8_t value, bool combine) {
    // With exclusive-or a zero value leaves the byte alone, so the background survives and drawing
    // the same character twice restores it. Otherwise the whole byte is replaced and clear dots
    // become 0.
    byte = combine ? uint8_t(byte ^ value) : value;
}

void draw_cell(const VideoModeInfo& info, uint8_t page, unsigned row, unsigned column,
               const uint8_t* pattern, uint8_t colour) {
    // With 256 colours bit 7 belongs to the colour number, so it cannot ask for exclusive-or
    // there.
    bool combine = (colour & combine_bit) != 0 && info.kind != ModeKind::linear_256;
    unsigned height = cell_height(info);
    for (unsigned line = 0; line < height; ++line) {
        uint16_t y = uint16_t(row * height + line);
        uint8_t bits = pattern[line];
        switch (info.kind) {
            case ModeKind::cga_graphics: {
                // Worked out anew for each line, because CGA memory keeps even and odd lines in
                // separate banks.
                uint16_t at = cga_row_offset(y);
                if (info.pixel_width == 640) {
                    store(cga_byte(uint16_t(at + column)), (colour & 1) ? bits : 0, combine);
                } else {
                    store(cga_byte(uint16_t(at + 2 * column)), spread_2bit(bits >> 4, colour),
                          combine);
                    store(cga_byte(uint16_t(at + 2 * column + 1)), spread_2bit(bits, colour),
                          combine);
                }
                break;
            }
            case ModeKind::planar: {
                PlanarMemory& m = planar_memory();
                uint16_t at =
                    uint16_t(page * info.page_size + y * (info.pixel_width >> 3) + column);
                uint8_t map_mask = video().sequencer.map_mask;
                for (unsigned plane = 0; plane < 4; ++plane) {
                    // A plane masked off keeps its contents. An enabled plane whose colour bit is
                    // 0 is still stored to, which clears the old dots there.
                    if ((map_mask >> plane & 1) == 0) continue;
                    store(m.planes[plane][at], (colour >> plane & 1) ? bits : 0, combine);
                }
                break;
            }
            case ModeKind::linear_256: {
                uint16_t at = uint16_t(y * linear_256_row_bytes + column * 8);
                for (unsigned dot = 0; dot < 8; ++dot)
                    linear_256_byte(uint16_t(at + dot)) = (bits >> (7 - dot) & 1) ? colour : 0;
                break;
            }
            case ModeKind::text:
                return;
        }
    }
}

// Bytes of one pixel row of a character cell.
unsigned cell_bytes(const VideoModeInfo& info) {
    switch (info.kind) {
        case ModeKind::cga_graphics:
            return info.pixel_width == 640 ? 1 : 2;
        case ModeKind::linear_256:
            return 8;
        default:
            return 1;
    }
}

// Copies the cells left..right of pixel row `from` to pixel row `to`, or fills them.
void move_pixel_row(const VideoModeInfo& info, uint16_t page_start, unsigned to, unsigned from,
                    bool blank, uint8_t fill, unsigned left, unsigned right) {
    // Both columns are inclusive and left must not exceed right, or the unsigned count would wrap.
    // Columns 10 to 19 in a 320-dot CGA mode give first 20 and count 20.
    unsigned first = left * cell_bytes(info);
    unsigned count = (right - left + 1) * cell_bytes(info);
    switch (info.kind) {
        case ModeKind::cga_graphics: {
            // Multiplying by 0x55 repeats a two-bit colour over four dots: colour 2 gives 0xAA.
            uint8_t fill_byte =
                info.pixel_width == 640 ? ((fill & 1) ? 0xFF : 0x00) : uint8_t((fill & 3) * 0x55);
            for (unsigned i = 0; i < count; ++i) {
                cga_byte(uint16_t(cga_row_offset(uint16_t(to)) + first + i)) =
                    blank ? fill_byte
                          : cga_byte(uint16_t(cga_row_offset(uint16_t(from)) + first + i));
            }
            return;
        }
        case ModeKind::planar: {
            unsigned row_bytes = info.pixel_width >> 3;
            // All four planes are moved whatever the map mask says, unlike in draw_cell.
            for (unsigned plane = 0; plane < 4; ++plane) {
                auto& bytes = planar_memory().planes[plane];
                uint8_t fill_byte = (fill >> plane & 1) ? 0xFF : 0x00;
                for (unsigned i = 0; i < count; ++i) {
                    uint16_t dest = uint16_t(page_start + to * row_bytes + first + i);
                    bytes[dest] = blank
                                      ? fill_byte
                                      : bytes[uint16_t(page_start + from * row_bytes + first + i)];
                }
            }
            return;
        }
        case ModeKind::linear_256:
            for (unsigned i = 0; i < count; ++i) {
                linear_256_byte(uint16_t(to * linear_256_row_bytes + first + i)) =
                    blank ? fill
                          : linear_256_byte(uint16_t(from * linear_256_row_bytes + first + i));
            }
            return;
        case ModeKind::text:
            return;
    }
}

}  // namespace

void write_graphics_char(uint8_t page, uint8_t character, uint8_t colour, uint16_t count) {
    const VideoModeInfo& info = current_mode_info();
    if (info.kind == ModeKind::text) return;
    uint8_t row = 0;
    uint8_t column = 0;
    get_cursor_position(page, row, column);
    if (row >= info.rows) return;
    uint8_t eight_rows[8];
    const uint8_t* pattern = pattern_of(info, character, eight_rows);
    // Cut at the row's end: column 78 of 80 with count 5 draws two cells. A count of 0, or a
    // cursor beyond the last column, draws none.
    unsigned end = std::min<unsigned>(info.columns, unsigned(column) + count);
    for (unsigned at = column; at < end; ++at)
        draw_cell(info, page, row, at, pattern, colour);
    note_activity();
}

void scroll_graphics(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                     uint8_t bottom, uint8_t right) {
    const VideoModeInfo& info = current_mode_info();
    // The far edges are cut before the test below, so a window that starts off the screen ends up
    // with top > bottom or left > right and is dropped.
    bottom = uint8_t(std::min<int>(bottom, info.rows - 1));
    right = uint8_t(std::min<int>(right, info.columns - 1));
    if (info.kind == ModeKind::text || top > bottom || left > right) return;
    unsigned height = cell_height(info);
    unsigned window_rows = bottom - top + 1;
    // Keeps shift within pixel_rows, so the unsigned subtraction in the loop cannot wrap. When the
    // two are equal, every row is blanked.
    if (lines == 0 || lines > window_rows) lines = uint8_t(window_rows);
    uint16_t page_start = read_word(bios_data::segment, bios_data::video_page_start);
    unsigned pixel_rows = window_rows * height;
    unsigned shift = lines * height;
    for (unsigned i = 0; i < pixel_rows; ++i) {
        // Going up starts at the top and going down at the bottom, so a row is copied before it is
        // overwritten. With rows 2 to 4, height 8 and one line up, row 24 goes to 16 first, and
        // rows 32 to 39 are filled last.
        unsigned to = up ? top * height + i : (bottom + 1) * height - 1 - i;
        // For the last shift rows this lies outside the window and may even wrap below zero when
        // scrolling down. Those are the rows passed as blank, for which move_pixel_row does not
        // read the source.
        unsigned from = up ? to + shift : to - shift;
        move_pixel_row(info, page_start, to, from, i >= pixel_rows - shift, fill, left, right);
    }
    note_activity();
}

}  // namespace machine
