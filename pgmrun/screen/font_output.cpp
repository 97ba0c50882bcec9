// Characters in a proportional font: each glyph at the pixel cursor, which moves on by the
// glyph's own width; the answer cursor and the erasing of answer input draw glyphs too.
#include "machine/hardware/memory.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

int16_t window_left_pixel() {
    return int16_t(screen.win_left * cell_width);
}

// One past the window's last pixel column: a glyph may end there.
int window_right_edge() {
    return (screen.win_right + 1) * cell_width;
}

uint8_t glyph_advance(const Glyph& glyph) {
    return machine::read_byte(glyph.segment, glyph.offset);
}

void home() {
    screen.cursor_col = window_left_pixel();
    screen.cursor_row = int16_t(cell_height() * screen.win_top);
}

// Down by the font's line height; while the line would reach past the window's bottom, the
// window scrolls up a text row (unless h holds it) and the cursor follows.
void new_line() {
    const int h = cell_height();
    const int lowest_row = h * screen.win_bottom + h - 1 - font.line_height;
    screen.cursor_col = window_left_pixel();
    int row = screen.cursor_row + font.line_height;
    while (row > lowest_row) {
        if (!screen.scroll_held) scroll_window(screen.win_top == screen.win_bottom ? 0 : 1);
        row -= h;
    }
    screen.cursor_row = int16_t(row);
}

}  // namespace

void font_put_char(uint8_t ch) {
    ch = uint8_t(ch & font.char_mask);
    switch (ch) {
        case 12:
            scroll_window(0);
            home();
            return;
        case 13:
            new_line();
            return;
        case 14:
            home();
            return;
        default:
            break;
    }
    Glyph glyph;
    if (!find_glyph(ch, glyph)) return;
    const uint8_t advance = glyph_advance(glyph);
    if (screen.cursor_col + advance > window_right_edge()) new_line();
    draw_glyph(glyph, font.font_colours, screen.xor_mode != 0, screen.cursor_col,
               screen.cursor_row);
    screen.cursor_col = int16_t(screen.cursor_col + advance);
}

// Exclusive-or takes away a glyph that was drawn by exclusive-or, or drawn on colour 0.
void font_erase_char(uint8_t ch) {
    Glyph glyph;
    if (!find_glyph(ch, glyph) || screen.cursor_col == window_left_pixel()) return;
    screen.cursor_col = int16_t(screen.cursor_col - glyph_advance(glyph));
    draw_glyph(glyph, font.font_colours, true, screen.cursor_col, screen.cursor_row);
}

void font_cursor() {
    Glyph glyph;
    if (screen.cursor_type <= int16_t(font.first_char) ||
        !find_glyph(uint8_t(screen.cursor_type), glyph))
        return;
    draw_glyph(glyph, font.font_colours, true, screen.cursor_col, screen.cursor_row);
}

}  // namespace pgmrun
