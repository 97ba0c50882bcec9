// The screen command v: the window, and the saved window it is exchanged with.
#include <algorithm>

#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

namespace {

int16_t clamped(int16_t value, int16_t low, int16_t high) {
    return std::clamp(value, low, high);
}

}  // namespace

// v left,right,top,bottom - or v alone, which exchanges the window with the saved one.
void set_window(const ScreenCommandArguments& a) {
    if (a.none) {
        ScreenState::Window saved = screen.saved_window;
        screen.saved_window = current_window();
        make_current(saved);
        // With a font the cursor is in pixels, and the saved window's goes back as it was.
        if (font_active()) return;
    } else {
        screen.saved_window = current_window();
        make_current(ScreenState::Window{a.n[0], a.n[1], a.n[2], a.n[3], a.n[0], a.n[2]});
    }
    // Each bound is clamped against those before it, so the window always lies on the screen.
    screen.win_left = clamped(screen.win_left, 0, screen.max_col);
    screen.win_right = clamped(screen.win_right, screen.win_left, screen.max_col);
    screen.win_top = clamped(screen.win_top, 0, screen.max_row);
    screen.win_bottom = clamped(screen.win_bottom, screen.win_top, screen.max_row);
    screen.cursor_col = clamped(screen.cursor_col, screen.win_left, screen.win_right);
    screen.cursor_row = clamped(screen.cursor_row, screen.win_top, screen.win_bottom);
    if (font_active()) cursor_to_pixels();
    put_char(0);
}

}  // namespace pgmrun
