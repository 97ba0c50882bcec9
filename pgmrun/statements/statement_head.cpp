// Reading the head of a statement line into the statement record, and calling its handler.
#include "pgmrun/statements/statement_head.h"

#include <cmath>
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// The attempt count is a float cut toward zero before the comparison, so digit '3' holds for a
// count of 3 or 3.7 but not for 4.
bool digit_condition_holds(uint8_t digit) {
    return std::trunc(double{attempt_count()}) == double(digit - '0');
}

// {modifier | condition letter | digit} - the letters after the statement letter, into the
// record; false at the first condition that fails, and the statement is skipped.
bool read_modifiers(Statement& statement) {
    // The pointer advances only after a letter that lets reading go on. At the end it stays on the
    // byte that is no head letter, where read_condition_and_colon continues. Letters behind a
    // failed condition are never read, so their modifiers do not reach the record.
    for (;; ++scan) {
        switch (read_head_letter(statement, scan_char())) {
            case HeadLetterOutcome::more:
                break;
            case HeadLetterOutcome::skipped:
                return false;
            case HeadLetterOutcome::end:
                return true;
        }
    }
}

}  // namespace

HeadLetterOutcome read_head_letter(Statement& statement, uint8_t letter) {
    StatementCondition& c = statement.condition;
    const HeadLetter role = head_letters[letter];
    if (set_modifier(statement.modifiers, role)) return HeadLetterOutcome::more;
    bool holds = true;
    switch (role) {
        case HeadLetter::in:
        case HeadLetter::out:
            file_direction = to_lower(letter);
            break;
        case HeadLetter::on_match:
            c.on_match = true;
            holds = conditions.match_flag;
            break;
        case HeadLetter::on_no_match:
            c.on_no_match = true;
            holds = !conditions.match_flag;
            break;
        case HeadLetter::on_condition:
            c.on_condition = true;
            holds = conditions.condition_flag;
            break;
        case HeadLetter::on_error:
            c.on_error = true;
            holds = conditions.error_flag;
            break;
        case HeadLetter::attempt:
            // Bit n stands for digit n: '3' sets bit 3, value 8. The mask gathers the digits read,
            // while the test below looks at this digit alone.
            c.attempts = uint16_t(c.attempts | 1u << (letter - '0'));
            holds = digit_condition_holds(letter);
            break;
        case HeadLetter::end:
            return HeadLetterOutcome::end;
        default:
            break;
    }
    return holds ? HeadLetterOutcome::more : HeadLetterOutcome::skipped;
}

void keep_head_modifiers(const Statement& statement) {
    screen.scroll_held = statement.modifiers.hold_flag;
    keys_untranslated = statement.modifiers.x_flag;
}

bool read_statement_head(Statement& statement) {
    skip_spaces();
    if (scan_char() == '*') {
        define_label();
    } else {
        // Without this, a line with no label could match the label search below through text left
        // by an earlier line.
        set_near_byte(layout::label_text, 0);
    }
    // The limit is raised before the search tests, so lines a search passes over count too: offset
    // 120 against a limit of 100 gives 121, and a later line at 60 leaves it there.
    if (program.line_offset > jumps.scan_limit)
        jumps.scan_limit = uint16_t(program.line_offset + 1);
    // The first line at or beyond the target ends this search: with target 200, a line at 180 is
    // passed over and one at 210 is taken.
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
    // Tested only after the search has ended, so a label alone on its line can be a jump target
    // and running goes on with the following lines.
    if (scan_char() == 0) return false;
    uint8_t letter = to_lower(scan_char());
    if (letter == ':') {
        // A continuation line types the rest of the line, colon and all, with the modifiers of
        // the T: before it, which has typed its line (x and h done with).
        if (!conditions.continuation_flag) return false;
        // The scan pointer stays on the colon for read_condition_and_colon. Typing the line sets
        // the flag again, so continuation lines can follow one another.
        conditions.continuation_flag = false;
        statement.letter = 't';
        statement.modifiers.x_flag = statement.modifiers.hold_flag = false;
    } else {
        ++scan;
        // Cleared before any condition is tested: a skipped T: therefore has its continuation
        // lines skipped as well.
        conditions.continuation_flag = false;
        // The letter alone ends a skip, even if the statement's own conditions then fail. With
        // both skips set, a P: line ends the first and is still held back by the second.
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
        keep_head_modifiers(statement);
        if (!runs) return false;
    }
    reset_statement_values();
    return read_condition_and_colon(statement);
}

bool read_condition_and_colon(Statement& statement) {
    if (scan_char() == '(') {
        statement.condition.expression = scan;
        if (!eval_expr()) {
            report_error(message::expression);
            return false;
        }
        // The result outlives the statement, for later heads that test the condition flag. A head
        // without parentheses, or an expression that fails, leaves it unchanged.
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

void run_handler(const Statement& statement) {
    StatementHandler handler = handler_for(statement);
    // A letter without a handler is reported only when its statement is due to run, since skipped
    // lines do not get this far.
    if (handler == nullptr) {
        report_error(message::op_code);
    } else {
        handler(statement);
    }
}

}  // namespace pgmrun
