// G:'s commands, a function a letter: the turtle's moves and turns, lines, bars, arcs, the fill,
// colours and waits, and the sprite forms that take over d, f, g, j and s while a sprite is chosen.
#include "pgmrun/screen/graphics_commands.h"

#include "machine/bios/video.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprites.h"

namespace pgmrun {

namespace {

using A = GraphicsArguments;
using Operands = GraphicsOperands;

void arc(const Operands& o) {
    draw_arc(o.first, o.second);
}
void bar(const Operands& o) {
    draw_bar(o.first, o.second);
}
void colour(const Operands& o) {
    pen.pen_colour = o.first;
    if (o.has_second) pen.pen_size = o.second;
}
// With a sprite selected d and f move the sprite, and draw no line.
void line(const Operands& o) {
    if (sprite_selected()) {
        sprite_move_to(o.first, o.second);
    } else {
        draw_line_to(o.first, o.second);
    }
}
// Text rows 0 to 24 only, also in the 30-row modes.
void erase(const Operands&) {
    machine::scroll_window_up(0, 0, 0, 0, 24, uint8_t(screen.max_col));
}
void walk(const Operands& o) {
    if (sprite_selected()) {
        sprite_forward(o.first);
    } else {
        forward(o.first);
    }
}
void go_to(const Operands& o) {
    park_sprite();
    pen.pen_x = o.first;
    pen.pen_y = o.second;
    pen.pen_frac_x = frac_half_pixel;
    pen.pen_frac_y = frac_half_pixel;
}
void head(const Operands& o) {
    pen.heading = o.first;
}
void left(const Operands& o) {
    turn(-o.first);
}
void right(const Operands& o) {
    turn(o.first);
}
void exclusive_or(const Operands& o) {
    screen.xor_mode = o.first != 0 ? xor_on : 0;
}
void paint(const Operands& o) {
    flood_fill(o.first);
}
void steps_x(const Operands& o) {
    pen.x_steps = o.first;
}
void steps_y(const Operands& o) {
    pen.y_steps = o.first;
}
void pause(const Operands& o) {
    delay_units(o.first);
}
void jump(const Operands& o) {
    jump_to_sprite(o.first);
}
// A name has chosen the sprite set as it was read.
void sprite(const Operands& o) {
    if (!o.named) select_sprite(o.first);
}

}  // namespace

const GraphicsCommand graphics_commands[26] = {
    {A::two, arc},            // a radius, degrees
    {A::two, bar},            // b width, height
    {A::one_or_two, colour},  // c colour [, size]
    {A::two, line},           // d x, y
    {A::none, erase},         // e
    {A::one, walk},           // f units
    {A::two, go_to},          // g x [,] y
    {A::one, head},           // h degrees
    {},                       // i
    {A::one, jump},           // j sprite
    {},                       // k
    {A::one, left},           // l degrees
    {},                       // m
    {},                       // n
    {A::one, exclusive_or},   // o on
    {A::one, paint},          // p colour
    {},                       // q
    {A::one, right},          // r degrees
    {A::sprite, sprite},      // s sprite | name
    {},                       // t
    {},                       // u
    {},                       // v
    {A::one, pause},          // w delay units
    {A::one, steps_x},        // x factor
    {A::one, steps_y},        // y factor
    {},                       // z
};

}  // namespace pgmrun
