// The terminal front-end's pieces: lifecycle (terminal.cpp), keys (terminal_keys.cpp), the
// text page (terminal_render.cpp) and the pictures of graphics modes (terminal_picture.cpp).
#pragma once

#include "host/host.h"

namespace host::terminal {

enum class InputResult { none, key, other };

// After the curses screen exists: escape delay, keypad and the map of terminal keys.
void setup_keys();
// Waits up to timeout_ms (0: not at all, -1: without end) for one terminal event; a key goes
// into the ring, a resize redraws.
InputResult read_input(int timeout_ms);

void setup_colours();
// A cell of a 40-column mode takes one terminal column (words read as words) or, with
// --wide-40, two, as wide as on the PC's screen.
void set_wide_40_columns(bool wide);
// Draws what changed since the last call; `full` forgets what the terminal shows.
void render(bool full);

// Before the first picture: the terminal's streams, and the form --graphics asks for.
void setup_pictures(int input_fd, int output_fd, TerminalGraphics graphics);
// Sends the picture of the graphics mode when it changed (`full`: in any case), as sixels or
// half blocks, at most about 30 times a second: a change that comes sooner is held back.
void render_picture(bool full);
// Milliseconds until the picture held back is due (0: now), or -1 when none is held back.
int picture_due_ms();
// The text page is drawn over the picture: the next picture is sent whole.
void forget_picture();

}  // namespace host::terminal
