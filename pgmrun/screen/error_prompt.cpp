// The screen's side of an error report: its lines, and the question whether to stop or go on.
#include "pgmrun/line/errors.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

void show_error_prompt(const char* heading, const char* program_line) {
    put_char(13);
    put_text(heading);
    put_char(13);
    if (program_line != nullptr) {
        put_text(program_line);
        put_char(13);
    }
    put_text("Press Ctrl-C to stop program,");
    put_char(13);
    put_text("or press any other key to go on.");
    if (get_key() == key_code::ctrl_c) stop_program();
    put_char(13);
}

}  // namespace pgmrun
