// Lines from the pen to a point: straight ones dot by dot, slanted ones in proportional steps.
#include <algorithm>
#include <cstdint>

#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

// A slanted line advances both coordinates in proportion through accumulators of this many
// parts a pixel, starting near half a pixel; within the screen that is about 640 passes, however
// long the line.
constexpr int slant_parts = 639;
constexpr int slant_start = 320;

// Along a row or a column every dot from the pen to the target, each once. The target is not
// clipped: dots off the screen go to the BIOS as they are.
void straight_line(int16_t x, int16_t y) {
    const bool vertical = x == pen.pen_x;
    int16_t& moving = vertical ? pen.pen_y : pen.pen_x;
    const int16_t target = vertical ? y : x;
    plot_pen();
    while (moving != target) {
        moving = int16_t(moving < target ? moving + 1 : moving - 1);
        plot_pen();
    }
}

// One pass along one coordinate: the accumulator moves by the whole line's extent `delta`, and
// each time it crosses a part count the position moves one pixel towards the target. It never
// moves away from the target, so the line ends even when it starts far off the screen.
void slant_pass(int16_t& position, int64_t& parts, int delta, int16_t target) {
    if (position == target) return;
    parts += delta;
    if (parts >= slant_parts) {
        parts -= slant_parts;
        ++position;
    } else if (parts < 0) {
        parts += slant_parts;
        --position;
    }
}

}  // namespace

void draw_line_to(int16_t x, int16_t y) {
    if (x == pen.pen_x || y == pen.pen_y) {
        straight_line(x, y);
        return;
    }
    plot_pen();
    // The last column and row are the last a slanted line may reach.
    x = std::clamp<int16_t>(x, 0, int16_t(std::max(screen.pixel_width - 1, 0)));
    y = std::clamp<int16_t>(y, 0, int16_t(std::max(screen.pixel_height - 1, 0)));
    const int delta_x = x - pen.pen_x;
    const int delta_y = y - pen.pen_y;
    int64_t parts_x = slant_start;
    int64_t parts_y = slant_start;
    while (pen.pen_x != x || pen.pen_y != y) {
        const int16_t before_x = pen.pen_x;
        const int16_t before_y = pen.pen_y;
        slant_pass(pen.pen_x, parts_x, delta_x, x);
        slant_pass(pen.pen_y, parts_y, delta_y, y);
        if (pen.pen_x != before_x || pen.pen_y != before_y) plot_pen();
    }
    pen.pen_frac_x = frac_half_pixel;
    pen.pen_frac_y = frac_half_pixel;
}

}  // namespace pgmrun
