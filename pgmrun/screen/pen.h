// The graphics pen of G: its position, heading, colour, size and step scales.
#pragma once

#include <cstdint>

namespace pgmrun {

struct PenState {
    int16_t pen_x = 160;        // pixels, origin top left
    int16_t pen_y = 100;        // pixels, y downwards
    int16_t pen_frac_x = 2000;  // 1/4000 pixel; half a pixel after every jump
    int16_t pen_frac_y = 2000;
    int16_t heading = 0;  // whole degrees, 0 up, growing clockwise
    int16_t pen_colour = 3;
    int16_t pen_size = 1;  // 0 pen up, 1 one pixel, 2 two by two, else three by three
    int16_t x_steps = 1;   // sub-steps of one forward unit along x
    int16_t y_steps = 1;
    int16_t fill_target = 0;  // the colour a running fill replaces
};

// Set to the defaults at start-up and never reset: neither a mode change nor another program
// moves the pen.
extern PenState pen;

}  // namespace pgmrun
