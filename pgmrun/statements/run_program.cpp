// The statement loop: every line of the program read in turn, its head read into the statement
// record, and the statement run by its handler.
#include <cmath>
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/trace.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint8_t no_letter = 0;

bool digit_condition_holds(uint8_t digit) {
    return std::trunc(double{attempt_count()}) == double(digit - '0');
}

// {modifier | condition letter | digit} - the letters after the statement letter, into the
// record; false at the first condition that fails, and the statement is skipped. A direction
// letter (i, o) is kept for the statements that follow as it is read.
bool read_modifiers(Statement& statement) {
    StatementModifiers& m = statement.modifiers;
    StatementCondition& c = statement.condition;
    for (;; ++scan) {
        uint8_t letter = scan_char();
        const HeadLetter role = head_letters[letter];
        if (set_modifier(m, role)) continue;
        switch (role) {
            case HeadLetter::in:
            case HeadLetter::out:
                file_direction = to_lower(letter);
                break;
            case HeadLetter::ignored:
                break;
            case HeadLetter::on_match:
                c.on_match = true;
                if (!conditions.match_flag) return false;
                break;
            case HeadLetter::on_no_match:
                c.on_no_match = true;
                if (conditions.match_flag) return false;
                break;
            case HeadLetter::on_condition:
                c.on_condition = true;
                if (!conditions.condition_flag) return false;
                break;
            case HeadLetter::on_error:
                c.on_error = true;
                if (!conditions.error_flag) return false;
                break;
            case HeadLetter::attempt:
                c.attempts = uint16_t(c.attempts | 1u << (letter - '0'));
                if (!digit_condition_holds(letter)) return false;
                break;
            case HeadLetter::end:
                return true;
            default:
                break;
        }
    }
}

// [*label] (letter {modifier} | ':') [(condition)] ':' - the head of the statement line at the
// scan pointer, into the record; false when the line runs nothing. A continuation line keeps the
// record of the T: before it.
bool read_statement_head(Statement& statement) {
    skip_spaces();
    if (scan_char() == '*') {
        define_label();
    } else {
        set_near_byte(layout::label_text, 0);
    }
    if (program.line_offset > jumps.scan_limit)
        jumps.scan_limit = uint16_t(program.line_offset + 1);
    if (jumps.search_mode == 2 && program.line_offset < jumps.jump_target) return false;
    if (jumps.search_mode == 1 &&
        std::strcmp(reinterpret_cast<const char*>(near_ptr(layout::label_text)),
                    reinterpret_cast<const char*>(near_ptr(layout::wanted_label))) != 0) {
        return false;
    }
    if (jumps.search_mode != 0) {
        jumps.search_mode = 0;
        jumps.use_pending = false;
    }
    skip_spaces();
    if (scan_char() == 0) return false;
    uint8_t letter = to_lower(scan_char());
    if (letter == ':') {
        // A continuation line types the rest of the line, colon and all, with the modifiers of
        // the T: before it, which has typed its line (x and h done with).
        if (!conditions.continuation_flag) return false;
        conditions.continuation_flag = false;
        statement.letter = 't';
        statement.modifiers.x_flag = statement.modifiers.hold_flag = false;
    } else {
        ++scan;
        conditions.continuation_flag = false;
        if (conditions.skip_to_problem) {
            if (letter != 'p') return false;
            conditions.skip_to_problem = false;
        }
        if (conditions.skip_to_match) {
            if (letter != 'm') return false;
            conditions.skip_to_match = false;
        }
        statement.letter = letter;
        statement.modifiers = StatementModifiers{};
        statement.condition = StatementCondition{};  // the operand follows the head
        const bool runs = read_modifiers(statement);
        // Output and key reading follow the modifiers read, also when the statement is skipped.
        screen.scroll_held = statement.modifiers.hold_flag;
        keys_untranslated = statement.modifiers.x_flag;
        if (!runs) return false;
    }
    reset_statement_values();
    if (scan_char() == '(') {
        statement.condition.expression = scan;
        if (!eval_expr()) {
            report_error(message::expression);
            return false;
        }
        conditions.condition_flag = pop_number() != 0.0;
        if (!conditions.condition_flag) return false;
    }
    if (scan_char() != ':') {
        report_error(message::op_code);
        return false;
    }
    ++scan;
    if (statement.letter != 't') skip_spaces();
    statement.operand = scan;
    return true;
}

// Runs the statement line in the line buffer; an X: puts its string there and it is read as a
// line of its own, label included, without a new fetch.
void run_line(Statement& statement) {
    uint16_t limit_before_line = jumps.scan_limit;
    for (;;) {
        if (!read_statement_head(statement) || statement.letter == 'r') return;
        if (trace_file != nullptr) trace_statement_runs();
        if (statement.letter == 'x') {
            conditions.borrowed_line_flag = true;
            execute_statement(statement);
            // On success the string stands at the start of the line buffer; on failure the
            // statement has ended.
            if (scan != layout::line_buffer) return;
            // The X: line itself has just counted as read; a label in its string is entered
            // the first time the line runs, as a label line of the program would be.
            jumps.scan_limit = limit_before_line;
            continue;
        }
        StatementHandler handler = handler_for(statement);
        if (handler == nullptr) {
            report_error(message::op_code);
        } else {
            handler(statement);
        }
        return;
    }
}

}  // namespace

void run_next_line(Statement& statement) {
    conditions.error_line = -1;
    conditions.borrowed_line_flag = false;
    fetch_line();
    if (program.end_of_program) {
        if (jumps.search_mode == 0) {
            set_near_byte(layout::line_buffer, 0);
            end_statement(with_operand(statement, layout::line_buffer));
        } else if (jumps.use_pending) {
            load_used_program(statement);
        } else {
            label_not_found();
        }
        return;
    }
    if (trace_file == nullptr) {
        run_line(statement);
    } else {
        trace_line_read();
        run_line(statement);
        trace_line_done();
    }
}

void run_program() {
    // The record of the statement last read: a continuation line and the U: fallback at the end
    // of the text go on with it.
    Statement statement;
    for (;;)
        run_next_line(statement);
}

}  // namespace pgmrun
