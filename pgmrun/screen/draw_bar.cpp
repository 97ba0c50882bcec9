// Filled bars: columns of single dots from the pen rightwards.
#include <algorithm>

#include "pgmrun/screen/dot_cells.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

// Above this many dots a bar covers more than the screen: its rows are drawn as runs, one write
// a cell of video memory (most of such a bar folds onto cells it has already drawn).
constexpr int32_t bar_dots_one_by_one = 0x10000;

}  // namespace

// A negative width or height counts as none: the bar has no dots in that direction and the pen
// moves only by the other size.
void draw_bar(int16_t width, int16_t height) {
    const int16_t columns = std::max<int16_t>(width, 0);
    const int16_t rows = std::max<int16_t>(height, 0);
    if (int32_t{columns} * rows > bar_dots_one_by_one) {
        start_dot_runs(uint8_t(pen.pen_colour | screen.xor_mode));
        for (int16_t row = 0; row < rows; ++row)
            add_dot_run(uint16_t(pen.pen_x), uint16_t(pen.pen_y + row), uint32_t(columns));
        draw_dot_runs();
        pen.pen_x = int16_t(pen.pen_x + columns);
    } else {
        for (int16_t column = 0; column < columns; ++column) {
            for (int16_t row = 0; row < rows; ++row) {
                plot_dot(pen.pen_x, int16_t(pen.pen_y + row), pen.pen_colour, 1, screen.xor_mode);
            }
            pen.pen_x = int16_t(pen.pen_x + 1);
        }
    }
    pen.pen_y = int16_t(pen.pen_y + rows);
}

}  // namespace pgmrun
