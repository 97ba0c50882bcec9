// Turtle drawing in the graphics modes: every dot is set and read through the video BIOS on
// page 0, so a drawing and machine code that uses the same BIOS calls meet in video memory.
#pragma once

#include <cstdint>

namespace pgmrun {

// Forward steps move the pen in units of 1/4000 pixel; a jump leaves it half a pixel in.
constexpr int16_t frac_per_pixel = 4000;
constexpr int16_t frac_half_pixel = 2000;

// sin(angle degrees) x 1000 from the table of whole degrees; any angle.
int16_t sine_deg(int angle);

// One dot (size 1) or a 2 x 2 or 3 x 3 square around (x, y), each dot written once; the colour
// is combined with the screen by exclusive-or when xor_bits is 0x80. Size 0 draws nothing.
void plot_dot(int16_t x, int16_t y, int16_t colour, int16_t size, int16_t xor_bits);
uint8_t read_dot(int16_t x, int16_t y);
// A dot of the pen's colour, size and exclusive-or at the pen position.
void plot_pen();

// One sub-step along one axis: the accumulator moves by `delta`; each whole pixel it crosses
// moves the position one pixel, which re-enters at the opposite edge of the screen (`extent`).
void sub_step(int16_t& position, int16_t& frac, int16_t delta, int16_t extent);

// `count` sub-steps of `delta` along one axis, as many sub_step calls make them, worked out at
// once; none for a count of 0 or below.
void sub_steps(int16_t& position, int16_t& frac, int16_t delta, int32_t count, int16_t extent);

// The heading turned by `degrees`, as a remainder of 360 that keeps the sum's sign; the G:
// statement brings it back into 0..359 after every command.
void turn(int degrees);
void normalise_heading();

// The pen moves `units` quarter pixels (times the step factors) along its heading, drawing with
// its colour and size, and wraps around the screen's edges.
void forward(int16_t units);
// A line from the pen to (x, y); the pen ends there.
void draw_line_to(int16_t x, int16_t y);
// A filled bar of width x height dots from the pen position rightwards and downwards, always one
// dot thick; the pen ends diagonally past its lower right corner.
void draw_bar(int16_t width, int16_t height);
// An arc of 9-degree chords at distance `radius` from the pen, clockwise from the heading over
// `degrees`; the pen stays at the centre, the heading turns by the angle covered.
void draw_arc(int16_t radius, int16_t degrees);
// Fills the 4-connected area of the colour under the pen with `colour`.
void flood_fill(int16_t colour);

// Called when a G: statement starts, then as its drawing goes on: presents the screen now and
// then, and lets a Ctrl-C break the run (the key check, at most once a millisecond).
void start_drawing_checks();
void note_drawing_progress();

}  // namespace pgmrun
