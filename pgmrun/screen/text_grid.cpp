// The text grid: while a font is active the screen command g counts columns and rows in pitches
// of pixels that the font's header or N: with h set, from the window's corner.
#include <algorithm>

#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

void set_text_grid(int16_t row_pitch, int16_t col_pitch) {
    font.grid_row_pitch = uint16_t(std::max<int16_t>(row_pitch, 1));
    font.grid_col_pitch = uint16_t(std::max<int16_t>(col_pitch, 1));
}

// Negative places count as 0; the cursor stays inside the window's cells.
void go_to_grid(int16_t col, int16_t row) {
    const int h = cell_height();
    const int x = std::max<int>(col, 0) * font.grid_col_pitch + cell_width * screen.win_left;
    const int y = h * screen.win_top + std::max<int>(row, 0) * font.grid_row_pitch;
    screen.cursor_col = int16_t(std::min(x, cell_width * screen.win_right + cell_width - 1));
    screen.cursor_row = int16_t(std::min(y, h * screen.win_bottom + h - 1));
    put_char(0);
}

}  // namespace pgmrun
