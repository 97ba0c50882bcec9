#include <cmath>
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/system_statements.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint8_t no_letter = 0;

bool digit_condition_holds(uint8_t digit) {
    return std::trunc(double{attempt_count()}) == double(digit - '0');
}

// {modifier | condition letter | digit}: the letters after the statement letter; false when a
// condition fails and the statement is skipped.
bool read_modifiers() {
    for (;; ++scan) {
        uint8_t m = scan_char();
        switch (to_lower(m)) {
            case 'x':
                modifiers.x_flag = true;
                break;
            case 'j':
                modifiers.j_flag = true;
                break;
            case 'h':
                modifiers.hold_flag = true;
                break;
            case 's':
                modifiers.s_flag = true;
                break;
            case 'p':
                modifiers.p_flag = true;
                break;
            case 'v':
                modifiers.v_flag = true;
                break;
            case 'i':
            case 'o':
                modifiers.file_direction = to_lower(m);
                break;
            case 'r':
                break;
            case 'y':
                if (!conditions.match_flag) return false;
                break;
            case 'n':
                if (conditions.match_flag) return false;
                break;
            case 'c':
                if (!conditions.condition_flag) return false;
                break;
            case 'e':
                if (!conditions.error_flag) return false;
                break;
            default:
                if (m >= '0' && m <= '9') {
                    if (!digit_condition_holds(m)) return false;
                    break;
                }
                return true;
        }
    }
}

// [*label] (letter {modifier} | ':') [(condition)] ':' - the head of the statement line at the
// scan pointer; the letter of the statement to run, or no_letter when the line runs nothing.
uint8_t read_statement_head() {
    skip_spaces();
    if (scan_char() == '*') {
        define_label();
    } else {
        set_near_byte(layout::label_text, 0);
    }
    if (program.line_offset > jumps.scan_limit)
        jumps.scan_limit = uint16_t(program.line_offset + 1);
    if (jumps.search_mode == 2 && program.line_offset < jumps.jump_target) return no_letter;
    if (jumps.search_mode == 1 &&
        std::strcmp(reinterpret_cast<const char*>(near_ptr(layout::label_text)),
                    reinterpret_cast<const char*>(near_ptr(layout::wanted_label))) != 0) {
        return no_letter;
    }
    if (jumps.search_mode != 0) {
        jumps.search_mode = 0;
        jumps.use_pending = false;
    }
    skip_spaces();
    if (scan_char() == 0) return no_letter;
    uint8_t letter = to_lower(scan_char());
    if (letter == ':') {
        // A continuation line types the rest of the line, colon and all, with the modifiers of
        // the T: before it.
        if (!conditions.continuation_flag) return no_letter;
        conditions.continuation_flag = false;
        letter = 't';
    } else {
        ++scan;
        conditions.continuation_flag = false;
        if (conditions.skip_to_problem) {
            if (letter != 'p') return no_letter;
            conditions.skip_to_problem = false;
        }
        if (conditions.skip_to_match) {
            if (letter != 'm') return no_letter;
            conditions.skip_to_match = false;
        }
        modifiers.x_flag = modifiers.j_flag = modifiers.hold_flag = false;
        modifiers.s_flag = modifiers.p_flag = modifiers.v_flag = false;
        if (!read_modifiers()) return no_letter;
    }
    reset_statement_values();
    if (scan_char() == '(') {
        if (!eval_expr()) {
            report_error(message::expression);
            return no_letter;
        }
        conditions.condition_flag = pop_number() != 0.0;
        if (!conditions.condition_flag) return no_letter;
    }
    if (scan_char() != ':') {
        report_error(message::op_code);
        return no_letter;
    }
    ++scan;
    if (letter != 't') skip_spaces();
    return letter;
}

// Runs the statement line in the line buffer; an X: puts its string there and it is read as a
// line of its own, label included, without a new fetch.
void run_line() {
    uint16_t limit_before_line = jumps.scan_limit;
    for (;;) {
        uint8_t letter = read_statement_head();
        if (letter == no_letter || letter == 'r') return;
        if (letter == 'x') {
            conditions.borrowed_line_flag = true;
            execute_statement();
            // On success the string stands at the start of the line buffer; on failure the
            // statement has ended.
            if (scan != layout::line_buffer) return;
            // The X: line itself has just counted as read; a label in its string is entered
            // the first time the line runs, as a label line of the program would be.
            jumps.scan_limit = limit_before_line;
            continue;
        }
        StatementHandler handler =
            (letter >= 'a' && letter <= 'z') ? statement_table[letter - 'a'] : nullptr;
        if (handler == nullptr) {
            report_error(message::op_code);
        } else {
            handler();
        }
        return;
    }
}

}  // namespace

uint16_t scan = 0;
StatementModifiers modifiers;
ConditionState conditions;

void run_program() {
    for (;;) {
        conditions.error_line = -1;
        conditions.borrowed_line_flag = false;
        fetch_line();
        if (program.end_of_program) {
            if (jumps.search_mode == 0) {
                scan = layout::line_buffer;
                set_near_byte(layout::line_buffer, 0);
                end_statement();
            } else if (jumps.use_pending) {
                load_used_program();
            } else {
                label_not_found();
            }
            continue;
        }
        run_line();
    }
}

}  // namespace pgmrun
