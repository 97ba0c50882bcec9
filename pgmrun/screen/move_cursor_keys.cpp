// The screen command w: cursor moves by the control characters of the output engine, so they
// wrap and scroll as typed text does.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

// w { u | d | l | r | ' ' | ',' } - up to a ';', a ')' or the end.
void move_cursor_keys(const ScreenCommandArguments&) {
    for (uint8_t c = scan_char(); c != 0 && c != ';' && c != ')'; c = scan_char()) {
        switch (to_lower(c)) {
            case 'u':
                put_char(11);
                break;
            case 'd':
                put_char(10);
                break;
            case 'l':
                put_char(8);
                break;
            case 'r':
                put_char(9);
                break;
            case ' ':
            case ',':
                break;
            default:
                report_error(message::syntax);
                return;
        }
        ++scan;
    }
}

}  // namespace pgmrun
