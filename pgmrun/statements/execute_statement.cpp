// X: runs the text of a string as a statement line.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {
constexpr int16_t longest_statement = 256;
}

// X: expression   The statement loop parses the line buffer after this returns.
void execute_statement(const Statement& statement) {
    scan = statement.operand;
    keyboard_poll();
    if (!eval_expr()) {
        report_error(message::expression);
        set_near_byte(scan, 0);  // nothing of the failed operand is run as a statement
        return;
    }
    StringRef text = pop_string();
    uint16_t length = uint16_t(text.length < 0                   ? 0
                               : text.length > longest_statement ? longest_statement
                                                                 : text.length);
    // The text may be a literal inside the line buffer itself.
    std::memmove(near_ptr(layout::line_buffer), near_ptr(text.text), length);
    set_near_byte(uint16_t(layout::line_buffer + length), 0);
    set_near_byte(uint16_t(layout::line_buffer + length + 1), 0);
    scan = layout::line_buffer;
}

}  // namespace pgmrun
