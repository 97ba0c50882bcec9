// T: types its text, with colours and the values of variables and expressions in it.
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// ( '(' expression [ ')' ] | variable ) [ ' ' ] - a value typed from the text, the scan pointer
// just after the '#' or '$' that starts it; false (scan pointer unchanged) when no valid
// reference stands there.
bool type_embedded_value() {
    uint16_t start = scan;
    uint16_t depth = values.stack_depth;
    bool found;
    if (scan_char() == '(') {
        ++scan;
        found = eval_expr();
        if (found && scan_char() == ')') ++scan;
    } else {
        found = parse_variable(false);
    }
    if (!found) {
        scan = start;
        values.stack_depth = depth;
        return false;
    }
    StringRef value = pop_string();
    for (int16_t i = 0; i < value.length; ++i)
        put_char(near_byte(uint16_t(value.text + i)));
    if (scan_char() == ' ') ++scan;
    return true;
}

// #n / $n: one or two digits of a colour number.
void read_colour(uint8_t introducer) {
    int16_t n = int16_t(scan_char() - '0');
    ++scan;
    if (is_digit(scan_char())) {
        n = int16_t(n * 10 + (scan_char() - '0'));
        ++scan;
    }
    if (introducer == '#') {
        set_foreground(n);
    } else {
        set_background(n);
    }
}

// The text after a '#' or '$': a literal #/$, a colour, #\, or a value; the scan pointer is
// just after the introducer.
void type_sequence(uint8_t introducer) {
    uint8_t next = scan_char();
    if (next == '#' || next == '$') {
        put_char(next);
        ++scan;
    } else if (is_digit(next)) {
        read_colour(introducer);
    } else if (next == '\\') {
        ++scan;
    } else if (!type_embedded_value()) {
        put_char(introducer);
    }
}

}  // namespace

// T: the text after the colon, leading blanks included.
void type_statement(const Statement& statement) {
    scan = statement.operand;
    if (statement.modifiers.x_flag) put_char(12);
    conditions.continuation_flag = true;
    for (uint8_t c = scan_char(); c != 0; c = scan_char()) {
        ++scan;
        if (c == '#' || c == '$') {
            type_sequence(c);
        } else {
            put_char(c);
        }
    }
    if (!statement.modifiers.hold_flag) put_char(13);
    // The line is typed: what follows scrolls, reads translated keys and is not cleared again.
    screen.scroll_held = false;
    keys_untranslated = false;
}

}  // namespace pgmrun
