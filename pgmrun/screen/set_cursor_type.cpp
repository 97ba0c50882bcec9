// The screen command c: the cursor's shape in text modes; in graphics modes the character that
// answer input draws as its cursor.
#include "machine/bios/video.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

// c n
void set_cursor_type(const ScreenCommandArguments& a) {
    const int16_t n = a.n[0];
    screen.cursor_type = n;
    if (graphics_mode()) return;
    int end = screen.cursor_end_line;
    int start_line = end - 1;
    int end_line = end;
    switch (n) {
        case 0:  // the start below the end hides it
            start_line = 9;
            end_line = 0;
            break;
        case 2:  // block
            start_line = 0;
            end_line = end + 1;
            break;
        case 3:  // lower half
            start_line = (end + 1) / 2;
            break;
        default:  // underline
            break;
    }
    machine::set_cursor_shape(uint8_t(start_line), uint8_t(end_line));
}

}  // namespace pgmrun
