// The active font: taken from the header of its data, switched off again, and the glyph of a
// character found inside the data's storage.
#include <algorithm>

#include "machine/hardware/memory.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

FontState font;
bool (*font_data_held)() = nullptr;

namespace {

// The last code of a plain font, and also present in an extended one, so both kinds have this
// glyph.
constexpr int16_t glyph_cursor = 127;

uint8_t header_byte(const FontData& data, uint16_t field) {
    return machine::read_byte(data.segment, uint16_t(data.offset + field));
}

}  // namespace

void cursor_to_pixels() {
    screen.cursor_col = int16_t(screen.cursor_col * cell_width);
    screen.cursor_row = int16_t(screen.cursor_row * cell_height());
}

// Kept inside the window: a glyph may end on the window's right edge, one cell past its last.
void cursor_to_cells() {
    // The division drops the pixels within the cell. With win_right at 79, a cursor at pixel
    // column 640 gives cell 80, which the clamp brings back to 79.
    screen.cursor_col = std::clamp<int16_t>(int16_t(screen.cursor_col / cell_width),
                                            screen.win_left, screen.win_right);
    screen.cursor_row = std::clamp<int16_t>(int16_t(screen.cursor_row / cell_height()),
                                            screen.win_top, screen.win_bottom);
}

int16_t cell_height() {
    switch (screen.video_mode) {
        case 16:
            return 14;
        case 17:
        case 18:
            return 16;
        default:
            return 8;
    }
}

bool switch_font_on(const FontData& data, bool cursor_in_pixels) {
    // Switched off before any check, so each failing return leaves no font active, even if one was
    // active before.
    font.font_offset = 0;
    // Within one segment: no glyph's offset wraps round to the segment's start.
    const uint32_t storage = std::min<uint32_t>(data.bytes, 0x10000u - data.offset);
    // Offset 0 is refused because it marks the state without a font. The size is tested before the
    // first header byte is read.
    if (data.offset == 0 || storage < font_header::bytes ||
        header_byte(data, font_header::magic) != font_header::magic_letter)
        return false;
    const bool extended = header_byte(data, font_header::extended) == font_header::extended_letter;
    const uint16_t row_bytes = header_byte(data, font_header::glyph_row_bytes) & 7;
    const uint16_t rows = header_byte(data, font_header::glyph_rows) & 0x1F;
    // The rows of pixels plus the advance byte in front: 8 rows of 2 bytes make 17. The masks
    // above limit it to 31 * 7 + 1 = 218.
    const uint16_t glyph_size = uint16_t(rows * row_bytes + 1);
    const uint16_t first_char = extended ? 0 : 32;
    const uint16_t char_mask = extended ? 0xFF : 0x7F;
    const uint32_t glyphs = uint32_t(char_mask) + 1 - first_char;
    // A plain font has 96 glyphs, so at 17 bytes each it needs 32 + 96 * 17 = 1664 bytes. Nothing
    // but the offset has changed in the font state up to here.
    if (font_header::bytes + glyphs * glyph_size > storage) return false;

    font.font_segment = data.segment;
    font.font_offset = data.offset;
    font.glyph_row_bytes = row_bytes;
    font.glyph_rows = rows;
    font.glyph_size = glyph_size;
    font.first_char = first_char;
    font.char_mask = char_mask;
    font.grid_col_pitch = header_byte(data, font_header::grid_col_pitch) & 0x1F;
    font.line_height = header_byte(data, font_header::line_height) & 0x1F;
    font.grid_row_pitch = font.line_height;
    font.font_colours[1] = 1;
    font.font_colours[2] = 2;
    font.font_colours[3] = 3;
    screen.cursor_type = glyph_cursor;
    // Done only for a cursor still in cells, since a pixel position would be multiplied a second
    // time.
    if (!cursor_in_pixels) cursor_to_pixels();
    return true;
}

void switch_font_off() {
    // The offset alone tells whether a font is active; the other fields keep their old values
    // until the next font is taken.
    font.font_offset = 0;
}

bool font_in_use() {
    if (!font_active()) return false;
    if (font_data_held == nullptr || font_data_held()) return true;
    cursor_to_cells();
    switch_font_off();
    return false;
}

bool find_glyph(uint8_t ch, Glyph& glyph) {
    const uint16_t code = ch & font.char_mask;
    // Also keeps the subtraction below from going negative. In a plain font 0xC1 is masked to 65,
    // which is glyph 33; at 17 bytes a glyph it lies at 32 + 33 * 17 = 593.
    if (code < font.first_char) return false;
    // switch_font_on saw every glyph inside the storage.
    const uint32_t at = font_header::bytes + uint32_t(code - font.first_char) * font.glyph_size;
    glyph.segment = font.font_segment;
    glyph.offset = uint16_t(font.font_offset + at);
    glyph.row_bytes = font.glyph_row_bytes;
    glyph.rows = font.glyph_rows;
    return true;
}

}  // namespace pgmrun
