// The turtle's own movement: turning and the forward step in quarter pixels.
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr int full_turn = 360;

}  // namespace

void sub_step(int16_t& position, int16_t& frac, int16_t delta, int16_t extent) {
    int moved = frac + delta;
    int at = position;
    if (moved >= frac_per_pixel) {
        moved -= frac_per_pixel;
        if (++at >= extent) at -= extent;
    } else if (moved < 0) {
        moved += frac_per_pixel;
        if (--at < 0) at += extent;
    }
    frac = int16_t(moved);
    position = int16_t(at);
}

void turn(int degrees) {
    pen.heading = int16_t((pen.heading + degrees) % full_turn);
}

void normalise_heading() {
    int heading = pen.heading % full_turn;
    if (heading < 0) heading += full_turn;
    pen.heading = int16_t(heading);
}

void forward(int16_t units) {
    plot_pen();
    const int16_t step_x = sine_deg(pen.heading);
    const int16_t step_y = int16_t(-sine_deg(pen.heading + 90));
    int16_t plotted_x = pen.pen_x;
    int16_t plotted_y = pen.pen_y;
    for (int16_t unit = 0; unit < units; ++unit) {
        // The larger step factor sets the passes; the other axis stops moving after its own.
        for (int pass_x = pen.x_steps, pass_y = pen.y_steps; pass_x > 0 || pass_y > 0;
             --pass_x, --pass_y) {
            if (pass_x > 0) sub_step(pen.pen_x, pen.pen_frac_x, step_x, screen.pixel_width);
            if (pass_y > 0) sub_step(pen.pen_y, pen.pen_frac_y, step_y, screen.pixel_height);
            if (pen.pen_x == plotted_x && pen.pen_y == plotted_y) continue;
            plot_pen();
            plotted_x = pen.pen_x;
            plotted_y = pen.pen_y;
        }
    }
}

}  // namespace pgmrun
