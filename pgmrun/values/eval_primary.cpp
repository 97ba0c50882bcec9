// The operands of an expression.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/evaluator.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// '(' expression ')'
bool parse_parenthesised() {
    ++scan;
    // Each operand skips the blanks behind it, so after the inner expression the scan pointer
    // stands on the closing parenthesis itself.
    if (!eval_expr()) {
        report_error(message::expression);
        return false;
    }
    uint8_t close = scan_char();
    // The 0 that ends the statement is not stepped over, so the scan pointer cannot run past the
    // end here; a wrong character is consumed before the report.
    if (close != 0) ++scan;
    if (close != ')') {
        report_error(message::parenthesis);
        return false;
    }
    return true;
}

// digits [ '.' digits ] [ ( 'e' | 'E' ) [ sign ] digits ]   (a lone '.' is 0)
bool parse_number_literal() {
    double value = 0;
    // The count stops the reading at the end of the 64 KiB segment, where a 16-bit offset would
    // wrap.
    scan = uint16_t(scan + read_number_literal(near_ptr(scan), size_t(0x10000 - scan), value));
    return push_number(value);
}

// '%' ( 'm' | 'n' | 'l' [ 'en' ] | 'e' | 'c' | 'r' | 'x' | 'y' ), either case
bool parse_special() {
    double value = 0;
    uint16_t length = 2;
    switch (to_lower(scan_char_at(1))) {
        case 'm':
            value = match_result.position;
            break;
        case 'n':
            value = match_result.alternative;
            break;
        case 'l':
            // Both letters must follow: '%len' takes 4 characters, while '%le' is read as '%l' and
            // leaves the 'e' unread.
            if (to_lower(scan_char_at(2)) == 'e' && to_lower(scan_char_at(3)) == 'n') {
                value = last_length;
                length = 4;
            } else {
                value = match_result.length;
            }
            break;
        case 'e':
            value = innermost_return_offset();
            break;
        case 'c':
        case 'r':
        case 'x':
        case 'y':
            break;
        default:
            // Nothing has been consumed yet, so parse_operand can still try the same '%' as a
            // variable.
            return false;
    }
    scan = uint16_t(scan + length);
    skip_spaces();
    return push_number(value);
}

// '"' characters up to the next '"' or the end of the statement; referred to in place
bool parse_string_literal() {
    ++scan;
    uint16_t start = scan;
    while (scan_char() != '"' && scan_char() != 0)
        ++scan;
    bool closed = scan_char() == '"';
    // The entry holds only an offset and a length into the statement text: for "ab" in quotes, the
    // offset of the a and length 2.
    bool pushed = push_string(start, int16_t(scan - start));
    if (closed) {
        ++scan;
    } else {
        // An unclosed text is reported but stays pushed, and the result tells only whether the
        // push worked.
        report_error(message::quote);
    }
    return pushed;
}

bool parse_operand() {
    uint8_t c = scan_char();
    if (c == '(') return parse_parenthesised();
    if (is_digit(c) || c == '.') return parse_number_literal();
    // Built-ins are tried before variables. A lookup that is neither none nor found ends the
    // operand as a failure, without a second try as a variable.
    if (const Lookup call = parse_builtin(); call != Lookup::none) return call == Lookup::found;
    if (c == '%' && parse_special()) return true;
    if (parse_variable(true)) return true;
    if (c == '"') return parse_string_literal();
    return false;
}

}  // namespace

bool eval_primary() {
    if (!parse_operand()) return false;
    // eval_expr reads the next operator directly at the scan pointer, so blanks left here would
    // hide it.
    skip_spaces();
    return true;
}

}  // namespace pgmrun
