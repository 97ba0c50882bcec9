// A: reads an answer (a line, or one key) into the answer buffer and hands it to the variables.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/tick_wait.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

uint16_t answer_length() {
    return uint16_t(std::strlen(reinterpret_cast<const char*>(near_ptr(layout::answer_buffer))));
}

bool diverts_to_sysx(uint8_t key) {
    return (options.esc_to_sysx && key == key_code::escape) ||
           (options.fkeys_to_sysx && key >= key_code::f1 && key <= key_code::shift_f10);
}

// Hands `text` to a handler as the operand of `statement`, in the line buffer; nothing is written
// back into the program.
Statement borrow_line(const Statement& statement, const uint8_t* text, uint16_t length) {
    std::memmove(near_ptr(layout::line_buffer), text, length);
    set_near_byte(uint16_t(layout::line_buffer + length), 0);
    conditions.borrowed_line_flag = true;
    return with_operand(statement, layout::line_buffer);
}

// The escape hatch: the subroutine sysx is called as if by U:sysx; the diverted answer is no
// attempt.
void call_sysx(const Statement& statement) {
    set_attempt_count(attempt_count() - 1);
    use_statement(borrow_line(statement, reinterpret_cast<const uint8_t*>("sysx"), 4));
}

void count_attempt() {
    if (program.line_offset == jumps.last_accept_line) {
        set_attempt_count(attempt_count() + 1);
    } else {
        set_attempt_count(1);
    }
    jumps.last_accept_line = program.line_offset;
}

int32_t ticks_since(uint32_t t0) {
    return int32_t(ticks_now() - t0);
}

// The line form; false when a key diverted the answer to sysx.
bool read_line(const Statement& statement, uint32_t t0, uint32_t deadline) {
    uint16_t p = layout::answer_buffer;
    int remaining = options.answer_max;
    uint8_t key = 0;
    while (remaining != 0 && key != key_code::enter) {
        key = wait_key_timed(deadline);
        if (diverts_to_sysx(key)) {
            answer_time = ticks_since(t0);
            set_near_byte(p, key);
            return false;
        }
        if (key == key_code::ctrl_c) stop_program();
        if (key == key_code::backspace && p > layout::answer_buffer) {
            --p;
            if (font_in_use()) {
                font_erase_char(near_byte(p));
            } else {
                put_text("\b \b");
            }
            set_near_byte(p, 0);
            ++remaining;
        } else if (key >= 32) {
            set_near_byte(p++, key);
            put_char(key);
            --remaining;
        }
    }
    answer_time = ticks_since(t0);
    if (!statement.modifiers.hold_flag) put_char(key_code::enter);
    return true;
}

// The single-key form; false when the key diverted the answer to sysx.
bool read_single_key(uint32_t t0, uint32_t deadline) {
    uint8_t key = wait_key_timed(deadline);
    set_near_byte(layout::answer_buffer, key);
    answer_time = ticks_since(t0);
    if (key == key_code::ctrl_c) stop_program();
    if (diverts_to_sysx(key)) return false;
    put_char(key);
    return true;
}

void fold_answer() {
    if (!options.lower_answers && !options.upper_answers && !options.strip_spaces) return;
    uint16_t out = layout::answer_buffer;
    for (uint16_t in = layout::answer_buffer; near_byte(in) != 0; ++in) {
        uint8_t c = near_byte(in);
        if (options.lower_answers) c = to_lower(c);
        if (options.upper_answers) c = to_upper(c);
        if (options.strip_spaces && c == ' ') continue;
        set_near_byte(out++, c);
    }
    while (out < layout::answer_buffer + layout::answer_buffer_size && near_byte(out) != 0) {
        set_near_byte(out++, 0);
    }
}

// name name ...   (each optionally after # or $); false after "variable error".
bool assign_answer() {
    while (scan_char() != 0) {
        if (scan_char() == '#' || scan_char() == '$') ++scan;
        reset_statement_values();
        if (!parse_variable(false)) {
            report_error(message::variable);
            return false;
        }
        push_string(layout::answer_buffer, int16_t(answer_length()));
        assign_value();
        skip_spaces();
    }
    return true;
}

bool is_goto_answer() {
    const char* word = "goto";
    for (uint16_t i = 0; i < 4; ++i) {
        if (to_lower(near_byte(uint16_t(layout::answer_buffer + i))) != word[i]) return false;
    }
    return true;
}

// goto label: the rest of the answer is run as the operand of J:.
void goto_answer(const Statement& statement) {
    uint16_t target = layout::answer_buffer + 4;
    while (near_byte(target) == ' ')
        ++target;
    uint16_t length = uint16_t(answer_length() - (target - layout::answer_buffer));
    jump_statement(borrow_line(statement, near_ptr(target), length));
}

}  // namespace

// A[s][j][h]: [#|$]name ...
void accept_statement(const Statement& statement) {
    scan = statement.operand;
    uint32_t t0 = ticks_now();
    answer_time = int32_t(t0);
    uint32_t deadline =
        options.answer_timeout == no_answer_timeout ? no_deadline : t0 + options.answer_timeout;
    if (!statement.modifiers.j_flag) flush_keys();
    count_attempt();
    std::memset(near_ptr(layout::answer_buffer), 0, layout::answer_buffer_size);

    bool answered = statement.modifiers.s_flag ? read_single_key(t0, deadline)
                                               : read_line(statement, t0, deadline);
    if (!answered) {
        call_sysx(statement);
        return;
    }
    fold_answer();
    last_length = int16_t(answer_length());
    skip_spaces();
    conditions.error_flag = false;
    if (!assign_answer()) return;
    if (options.esc_to_sysx && near_byte(layout::answer_buffer) == '@') {
        call_sysx(statement);
    } else if (options.goto_answers && is_goto_answer()) {
        goto_answer(statement);
    }
}

}  // namespace pgmrun
