// The screen command r: boxes and lines of box characters, drawn a character at a time from the
// cursor, which stays where it was.
#include <algorithm>

#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

namespace {

// Code page 437, by entry: vertical edge, horizontal edge, then the corners clockwise from the
// top left.
using BoxCharSet = uint8_t[6];
constexpr BoxCharSet blanks = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
constexpr BoxCharSet solid = {0xDB, 0xDB, 0, 0, 0, 0};  // only filled blocks use it
constexpr BoxCharSet single = {0xB3, 0xC4, 0xDA, 0xBF, 0xD9, 0xC0};
constexpr BoxCharSet double_lines = {0xBA, 0xCD, 0xC9, 0xBB, 0xBC, 0xC8};
enum Entry { vertical, horizontal, top_left, top_right, bottom_right, bottom_left };

void put_at(int col, int row, uint8_t ch) {
    set_cursor(int16_t(col), int16_t(row));
    put_char(ch);
}

}  // namespace

// r type,w,h - boxes are of cells, and a font has none.
void draw_box(const ScreenCommandArguments& a) {
    if (font_active()) return;
    const int16_t type = a.n[0];
    const int16_t w = a.n[1];
    const int16_t h = a.n[2];
    screen.scroll_held = true;  // nothing of this statement scrolls the window
    const int c = screen.cursor_col;
    const int r = screen.cursor_row;
    const int width = std::min<int>(std::max<int>(w, 1), screen.win_right - c + 1);
    const int height = std::min<int>(std::max<int>(h, 1), screen.win_bottom - r + 1);
    const uint8_t* set = type == 0   ? (graphics_mode() ? solid : blanks)
                         : type == 1 ? single
                                     : double_lines;
    auto vertical_line = [&] {
        for (int i = 0; i < height; ++i)
            put_at(c, r + i, set[vertical]);
    };
    if (width == 1 && h > w) {
        vertical_line();
    } else if (height == 1) {
        for (int i = 0; i < width; ++i)
            put_at(c + i, r, set[horizontal]);
    } else if (set == solid) {
        for (int row = r; row < r + height; ++row) {
            for (int col = c; col < c + width; ++col)
                put_at(col, row, set[vertical]);
        }
    } else if (width == 1) {
        vertical_line();  // a frame cut to one column by the window's edge: its left side
    } else {
        const int right = c + width - 1;
        const int bottom = r + height - 1;
        put_at(c, r, set[top_left]);
        for (int col = c + 1; col < right; ++col)
            put_at(col, r, set[horizontal]);
        put_at(right, r, set[top_right]);
        for (int row = r + 1; row < bottom; ++row)
            put_at(right, row, set[vertical]);
        put_at(right, bottom, set[bottom_right]);
        for (int col = right - 1; col > c; --col)
            put_at(col, bottom, set[horizontal]);
        put_at(c, bottom, set[bottom_left]);
        for (int row = bottom - 1; row > r; --row)
            put_at(c, row, set[vertical]);
    }
    set_cursor(int16_t(c), int16_t(r));
}

}  // namespace pgmrun
