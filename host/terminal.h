// The terminal front-end's pieces: lifecycle (terminal.cpp), keys (terminal_keys.cpp) and the
// picture (terminal_render.cpp).
#pragma once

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

}  // namespace host::terminal
