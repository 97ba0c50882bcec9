// The screen command a: text written from the cursor, which then returns to where it was.
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

// a text | a $variable - each '/' starts the next row below the text's first, at its column,
// and writes nothing.
void write_at_cursor(const ScreenCommandArguments& a) {
    const int16_t col = screen.cursor_col;
    const int16_t row = screen.cursor_row;
    int16_t lines = 0;
    for (int16_t i = 0; i < a.text_length; ++i) {
        uint8_t c = near_byte(uint16_t(a.text + i));
        if (c != '/') {
            put_char(c);
            continue;
        }
        screen.cursor_col = col;
        screen.cursor_row = int16_t(row + ++lines);
        put_char(0);
    }
    screen.cursor_col = col;
    screen.cursor_row = row;
    put_char(0);
}

}  // namespace pgmrun
