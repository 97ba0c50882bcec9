// Proportional fonts: the font switched on from font data in a variable, the glyph renderer that
// draws its characters in pixels, and the text grid that the screen command g steps on.
#pragma once

#include <cstdint>

namespace pgmrun {

// Font data: a 32-byte header, then one glyph a character from `first_char` on, each its
// advance width in pixels and `glyph_rows` rows of `glyph_row_bytes` bytes, 4 pixels of 2 bits a
// byte (the leftmost in bits 7-6; value 0 is not drawn).
namespace font_header {
constexpr uint16_t magic = 0;  // 'f'
constexpr uint16_t grid_col_pitch = 2;
constexpr uint16_t line_height = 3;  // also the grid's row pitch
constexpr uint16_t glyph_row_bytes = 4;
constexpr uint16_t glyph_rows = 5;
constexpr uint16_t extended = 6;  // 'E': glyphs for codes 0..255, else 32..127
constexpr uint16_t bytes = 32;
constexpr uint8_t magic_letter = 0x66;
constexpr uint8_t extended_letter = 0x45;
}  // namespace font_header

struct FontState {
    uint16_t font_segment = 0;
    uint16_t font_offset = 0;  // 0: no font is active
    uint16_t glyph_row_bytes = 0;
    uint16_t glyph_rows = 0;
    uint16_t glyph_size = 1;
    uint16_t first_char = 32;
    uint16_t char_mask = 0x7F;
    uint16_t line_height = 8;  // pixels a carriage return moves down
    uint16_t grid_row_pitch = 8;
    uint16_t grid_col_pitch = 8;
    uint8_t font_colours[4] = {0, 1, 2, 3};  // of pixel values 0 (never drawn) to 3
};

extern FontState font;

inline bool font_active() {
    return font.font_offset != 0;
}

// Whether the variable that the font was taken from still holds its data. Start-up points this
// at the statements' own check, as the variables lie beside the screen; until then a font counts
// as held.
extern bool (*font_data_held)();
// The font is active and its data still held. A font whose variable has been given other storage
// is switched off here, before a glyph of it is read, and the cursor goes back to its cell.
bool font_in_use();

// The storage of a variable that holds font data.
struct FontData {
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint32_t bytes = 0;
};

// Takes the font from `data` with the colours 1, 2, 3 and its glyph 127 as the answer cursor;
// false, with no font active, when the data are no font: they do not begin with 'f' or are too
// short for their header and every glyph it announces. A cursor in cells turns to pixels.
bool switch_font_on(const FontData& data, bool cursor_in_pixels);
void switch_font_off();  // the cursor stays as it is
// A cursor in pixels back in the character cell it lies in, inside the window.
void cursor_to_cells();
// A cursor in cells at the top-left pixel of its cell.
void cursor_to_pixels();

// Pixel columns of a character cell in every graphics mode, and its pixel rows in the current
// mode (14 in mode 16, 16 in the 480-line modes, 8 otherwise), for converting the cursor between
// cells and pixels.
constexpr int16_t cell_width = 8;
int16_t cell_height();

// put_char's route while a font is active: glyphs at the pixel cursor, and the controls 12
// (clear), 13 (new line) and 14 (home); other codes below the font's first are ignored.
void font_put_char(uint8_t ch);
// Takes back the glyph of `ch` just before the cursor (not at the window's left edge).
void font_erase_char(uint8_t ch);
// The answer cursor: the glyph cursor_type drawn at the cursor by exclusive-or.
void font_cursor();

// One glyph inside the font's data.
struct Glyph {
    uint16_t segment = 0;
    uint16_t offset = 0;  // its advance byte
    uint16_t row_bytes = 0;
    uint16_t rows = 0;
};
// The glyph of `ch` (masked to the font's codes); false for codes below the font's first.
bool find_glyph(uint8_t ch, Glyph& glyph);
// Draws a glyph with its pixel (0, 0) at (x, y) in the current mode; pixels off the screen are
// not drawn.
void draw_glyph(const Glyph& glyph, const uint8_t colours[4], bool exclusive_or, int x, int y);

// The text grid of the screen command g while a font is active: pitches of at least 1 pixel.
void set_text_grid(int16_t row_pitch, int16_t col_pitch);
void go_to_grid(int16_t col, int16_t row);

}  // namespace pgmrun
