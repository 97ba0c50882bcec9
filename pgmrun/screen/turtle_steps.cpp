// The turtle's own movement: turning and the forward step in quarter pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "pgmrun/screen/dot_cells.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr int full_turn = 360;
// A few sub-steps are cheaper taken than worked out.
constexpr int32_t passes_taken_one_by_one = 8;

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

// Whether the pen, on the screen, makes at least one round of it along one axis in `count`
// passes of `delta` while the other axis stays in its pixel; if so, plots the dots of those
// passes. Pass by pass it would plot each pixel it enters, the same ones round after round; a
// pixel entered n times is plotted once when n > 0 (by exclusive-or: when n is odd), which
// leaves the same dots. The caller moves the pen.
bool walk_rounds(bool along_x, int32_t count, int16_t delta) {
    const int16_t position = along_x ? pen.pen_x : pen.pen_y;
    const int16_t frac = along_x ? pen.pen_frac_x : pen.pen_frac_y;
    const int16_t extent = along_x ? screen.pixel_width : screen.pixel_height;
    if (count <= 1 || position < 0 || position >= extent || frac < 0 || frac >= frac_per_pixel)
        return false;
    // Too short a way for a round, without working out its crossings.
    if (int64_t{count} * std::abs(delta) < int64_t{extent - 1} * frac_per_pixel) return false;
    const int64_t crossings = floor_div(frac + int64_t{count} * delta, frac_per_pixel);
    const int64_t entered = crossings < 0 ? -crossings : crossings;
    if (entered < extent) return false;
    // The pixels entered are position + direction x i for i = 1 .. entered, round the screen;
    // every round enters each once, and the first `rest` of them are entered once more.
    const int direction = crossings < 0 ? -1 : 1;
    const int64_t rounds = entered / extent;
    const int rest = int(entered % extent);
    int first = 1, last = extent;
    if (dot_writes_toggle(uint8_t(pen.pen_colour | screen.xor_mode))) {
        if (rounds % 2 == 0) {
            last = rest;
        } else {
            first = rest + 1;
        }
    }
    for (int i = first; i <= last; ++i) {
        int at = (position + direction * i) % extent;
        if (at < 0) at += extent;
        const int16_t x = along_x ? int16_t(at) : pen.pen_x;
        const int16_t y = along_x ? pen.pen_y : int16_t(at);
        plot_dot(x, y, pen.pen_colour, pen.pen_size, screen.xor_mode);
    }
    return true;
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
    for (; count > 0 && (count <= passes_taken_one_by_one || frac < 0 || frac >= frac_per_pixel);
         --count)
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
    // Each unit makes as many passes as the larger step factor; each axis moves in the first of
    // them, as many as its own factor. A pass plots the pen when it has entered another pixel.
    const int32_t passes = std::max(passes_x, passes_y);
    // Pass by pass when there are few, or when both axes move in every pass and each crosses
    // every few of them: nothing is to be gained by working them out.
    auto crosses_often = [](int16_t delta) {
        return std::abs(delta) * passes_taken_one_by_one >= frac_per_pixel;
    };
    if (passes <= passes_taken_one_by_one ||
        (passes_x == passes_y && crosses_often(step_x) && crosses_often(step_y))) {
        for (int16_t unit = 0; unit < units; ++unit) {
            for (int32_t pass = 0; pass < passes; ++pass) {
                const int16_t before_x = pen.pen_x;
                const int16_t before_y = pen.pen_y;
                if (pass < passes_x)
                    sub_step(pen.pen_x, pen.pen_frac_x, step_x, screen.pixel_width);
                if (pass < passes_y)
                    sub_step(pen.pen_y, pen.pen_frac_y, step_y, screen.pixel_height);
                if (pen.pen_x != before_x || pen.pen_y != before_y) plot_pen();
            }
            note_drawing_progress();
        }
        return;
    }
    // An axis that has stayed in its pixel for a few passes is quiet: the passes up to its next
    // crossing plot nothing unless the other axis crosses, and are taken together; and while one
    // axis stays, the rounds of the screen that the other makes are taken at once. Axes that
    // cross every few passes are taken pass by pass, which is quicker than working them out.
    int32_t still_x = 0;  // passes since the axis last entered another pixel
    int32_t still_y = 0;
    auto quiet = [](bool moves, int32_t still) {
        return !moves || still > passes_taken_one_by_one;
    };
    for (int16_t unit = 0; unit < units; ++unit) {
        int32_t no_round_before = 0;
        for (int32_t pass = 0; pass < passes;) {
            const bool x_moves = pass < passes_x;
            const bool y_moves = pass < passes_y;
            // The passes from here in which the same axes move.
            const int32_t alike =
                (x_moves && y_moves ? std::min(passes_x, passes_y) : passes) - pass;
            const bool x_quiet = quiet(x_moves, still_x);
            const bool y_quiet = quiet(y_moves, still_y);
            int32_t taken = 1;
            bool plotted = false;  // by a walk round the screen, up to where it ends
            if (alike > 1 && (x_quiet || y_quiet) && pass >= no_round_before) {
                const int32_t to_x =
                    x_moves ? passes_to_crossing(pen.pen_frac_x, step_x) : INT32_MAX;
                const int32_t to_y =
                    y_moves ? passes_to_crossing(pen.pen_frac_y, step_y) : INT32_MAX;
                const int32_t x_alone = std::min(alike, to_y - 1);
                const int32_t y_alone = std::min(alike, to_x - 1);
                if (x_moves && y_quiet && walk_rounds(true, x_alone, step_x)) {
                    taken = x_alone;
                    plotted = true;
                } else if (y_moves && x_quiet && walk_rounds(false, y_alone, step_y)) {
                    taken = y_alone;
                    plotted = true;
                } else if (x_quiet && y_quiet) {
                    taken = std::min({alike, to_x, to_y});
                } else {
                    // One axis crosses every few passes, the other not before this: no round
                    // of the screen fits in between.
                    no_round_before = pass + (x_quiet ? y_alone : x_alone);
                }
            }
            const int16_t before_x = pen.pen_x;
            const int16_t before_y = pen.pen_y;
            if (taken == 1) {
                if (x_moves) sub_step(pen.pen_x, pen.pen_frac_x, step_x, screen.pixel_width);
                if (y_moves) sub_step(pen.pen_y, pen.pen_frac_y, step_y, screen.pixel_height);
            } else {
                sub_steps(pen.pen_x, pen.pen_frac_x, step_x, x_moves ? taken : 0,
                          screen.pixel_width);
                sub_steps(pen.pen_y, pen.pen_frac_y, step_y, y_moves ? taken : 0,
                          screen.pixel_height);
            }
            pass += taken;
            still_x = pen.pen_x != before_x ? 0 : still_x + taken;
            still_y = pen.pen_y != before_y ? 0 : still_y + taken;
            if (!plotted && (pen.pen_x != before_x || pen.pen_y != before_y)) plot_pen();
        }
        note_drawing_progress();
    }
}

}  // namespace pgmrun
