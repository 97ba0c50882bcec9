#include "pgmrun/line/statement.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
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
void type_statement() {
    if (modifiers.s_flag) {
        screen_commands();
        return;
    }
    if (modifiers.x_flag) put_char(12);
    conditions.continuation_flag = true;
    for (uint8_t c = scan_char(); c != 0; c = scan_char()) {
        ++scan;
        if (c == '#' || c == '$') {
            type_sequence(c);
        } else {
            put_char(c);
        }
    }
    if (!modifiers.hold_flag) put_char(13);
    modifiers.hold_flag = false;
    modifiers.x_flag = false;
}

}  // namespace pgmrun
