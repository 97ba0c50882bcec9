// Arcs and circles: polygons of 9-degree chords drawn by the turtle's forward steps.
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"

namespace pgmrun {

namespace {

constexpr int chord_degrees = 9;
// A chord of 9 degrees is 2 pi / 40 = 0.157 of the radius.
constexpr int chord_per_mille = 157;

}  // namespace

// Below 9 degrees the arc still draws one whole chord, so it covers 9 more degrees than asked;
// the gaps where chords meet under exclusive-or (each chord plots its first dot again) stay.
void draw_arc(int16_t radius, int16_t degrees) {
    const PenState centre = pen;
    pen.pen_size = 0;
    forward(radius);
    pen.pen_size = centre.pen_size;
    turn(90);
    const int16_t chord = int16_t(radius * chord_per_mille / 1000);
    const int16_t half_chord = int16_t(chord - (chord >> 1));
    const int whole_chords = degrees / chord_degrees;
    const int rest = degrees % chord_degrees;
    forward(half_chord);
    for (int i = 1; i < whole_chords; ++i) {
        turn(chord_degrees);
        forward(chord);
    }
    turn(chord_degrees);
    forward(half_chord);
    turn(rest);
    forward(int16_t(int16_t(rest * chord) / chord_degrees));
    turn(270);
    pen.pen_x = centre.pen_x;
    pen.pen_y = centre.pen_y;
    pen.pen_frac_x = centre.pen_frac_x;
    pen.pen_frac_y = centre.pen_frac_y;
}

}  // namespace pgmrun
