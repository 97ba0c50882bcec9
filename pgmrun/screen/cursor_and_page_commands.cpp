// The screen commands g, p, l, o and d: the cursor's place, the pages shown and written, the
// rows a carriage return moves, the exclusive-or switch, and a pause.
#include <algorithm>

#include "machine/bios/video.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

// g col,row - counted from the window's corner, kept inside it; with a font, on its text grid.
void go_to_command(const ScreenCommandArguments& a) {
    const int16_t col = a.n[0];
    const int16_t row = a.n[1];
    if (font_active()) {
        go_to_grid(col, row);
        return;
    }
    screen.cursor_col =
        int16_t(std::min<int>(std::max<int>(col, 0) + screen.win_left, screen.win_right));
    screen.cursor_row =
        int16_t(std::min<int>(std::max<int>(row, 0) + screen.win_top, screen.win_bottom));
    put_char(0);
}

// p n [, m] - page n shown, page m (else n) written.
void pages_command(const ScreenCommandArguments& a) {
    screen.visual_page = a.n[0];
    machine::select_display_page(uint8_t(a.n[0]));
    screen.active_page = a.second_given ? a.n[1] : a.n[0];
    put_char(0);
}

// l n
void line_step_command(const ScreenCommandArguments& a) {
    screen.line_step = std::max<int16_t>(a.n[0], 1);
}

// o n
void xor_command(const ScreenCommandArguments& a) {
    screen.xor_mode = a.n[0] != 0 ? xor_on : 0;
}

// d n
void delay_command(const ScreenCommandArguments& a) {
    delay_units(a.n[0]);
}

}  // namespace pgmrun
