// The turtle's own movement: turning and the forward step in quarter pixels.
#include <algorithm>
#include <cstdint>

#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr int full_turn = 360;

int64_t floor_div(int64_t dividend, int64_t divisor) {
    const int64_t quotient = dividend / divisor;
    return quotient * divisor > dividend ? quotient - 1 : quotient;
}

// The sub-steps of `delta` up to and including the one that crosses into the next pixel; one
// while the accumulator is off its range, where every sub-step crosses.
int32_t passes_to_crossing(int16_t frac, int16_t delta) {
    if (frac < 0 || frac >= frac_per_pixel) return 1;
    if (delta > 0) return (frac_per_pixel - frac + delta - 1) / delta;
    if (delta < 0) return frac / -delta + 1;
    return INT32_MAX;
}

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

// Step by step only while the accumulator is off its range (a record may hold any value), then
// every whole pixel crossed at once; a position off the screen is brought onto it one crossing at
// a time, as the steps bring it.
void sub_steps(int16_t& position, int16_t& frac, int16_t delta, int32_t count, int16_t extent) {
    for (; count > 0 && (frac < 0 || frac >= frac_per_pixel); --count)
        sub_step(position, frac, delta, extent);
    if (count <= 0) return;
    const int64_t total = frac + int64_t{count} * delta;
    int64_t crossed = floor_div(total, frac_per_pixel);
    frac = int16_t(total - crossed * frac_per_pixel);
    const int size = std::max<int>(extent, 1);
    int at = position;
    for (; crossed > 0 && (at < 0 || at >= size); --crossed) {
        if (++at >= size) at -= size;
    }
    for (; crossed < 0 && (at < 0 || at >= size); ++crossed) {
        if (--at < 0) at += size;
    }
    if (crossed != 0) {
        at = int((at + crossed) % size);
        if (at < 0) at += size;
    }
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
    const int16_t step_x = sine_deg(pen.heading);
    const int16_t step_y = int16_t(-sine_deg(pen.heading + 90));
    const int32_t passes_x = std::max<int16_t>(pen.x_steps, 0);
    const int32_t passes_y = std::max<int16_t>(pen.y_steps, 0);
    // With the pen up only where the pen ends counts: the axes move apart, each by all its steps.
    if ((pen.pen_size & 0xFF) == 0) {
        if (units <= 0) return;
        sub_steps(pen.pen_x, pen.pen_frac_x, step_x, units * passes_x, screen.pixel_width);
        sub_steps(pen.pen_y, pen.pen_frac_y, step_y, units * passes_y, screen.pixel_height);
        return;
    }
    plot_pen();
    int16_t plotted_x = pen.pen_x;
    int16_t plotted_y = pen.pen_y;
    // Each unit makes as many passes as the larger step factor; each axis moves in the first of
    // them, as many as its own factor. The passes between two pixel crossings move no dot, so
    // they are taken together: the dots come one a crossing, in the same order as pass by pass.
    const int32_t passes = std::max(passes_x, passes_y);
    for (int16_t unit = 0; unit < units; ++unit) {
        for (int32_t pass = 0; pass < passes;) {
            int32_t taken = passes - pass;
            if (pass < passes_x)
                taken = std::min(taken, passes_to_crossing(pen.pen_frac_x, step_x));
            if (pass < passes_y)
                taken = std::min(taken, passes_to_crossing(pen.pen_frac_y, step_y));
            sub_steps(pen.pen_x, pen.pen_frac_x, step_x, std::min(taken, passes_x - pass),
                      screen.pixel_width);
            sub_steps(pen.pen_y, pen.pen_frac_y, step_y, std::min(taken, passes_y - pass),
                      screen.pixel_height);
            pass += taken;
            if (pen.pen_x == plotted_x && pen.pen_y == plotted_y) continue;
            plot_pen();
            plotted_x = pen.pen_x;
            plotted_y = pen.pen_y;
        }
        note_drawing_progress();
    }
}

}  // namespace pgmrun
