// Filled bars: columns of single dots from the pen rightwards.
#include <algorithm>

#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

// A negative width or height counts as none: the bar has no dots in that direction and the pen
// moves only by the other size.
void draw_bar(int16_t width, int16_t height) {
    const int16_t columns = std::max<int16_t>(width, 0);
    const int16_t rows = std::max<int16_t>(height, 0);
    for (int16_t column = 0; column < columns; ++column) {
        for (int16_t row = 0; row < rows; ++row) {
            plot_dot(pen.pen_x, int16_t(pen.pen_y + row), pen.pen_colour, 1, screen.xor_mode);
        }
        pen.pen_x = int16_t(pen.pen_x + 1);
    }
    pen.pen_y = int16_t(pen.pen_y + rows);
}

}  // namespace pgmrun
