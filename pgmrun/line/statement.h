// The statement line: the scan pointer over it, the record of one statement, and the state that
// statements keep from one to the next.
#pragma once

#include <cstdint>

#include "pgmrun/pc/data_segment.h"

namespace pgmrun {

// The scan pointer is a near offset into the data segment (normally into the line buffer).
extern uint16_t scan;

inline uint8_t scan_char() {
    return near_byte(scan);
}
inline uint8_t scan_char_at(uint16_t ahead) {
    return near_byte(uint16_t(scan + ahead));
}
// The position is kept in a register while the blanks are passed, and stored only when it
// moved: each store to the global has to reach the next read of it first.
inline void skip_spaces() {
    const uint8_t* base = data_segment.base;
    uint16_t at = scan;
    if (base[at] != ' ') return;
    do
        ++at;
    while (base[at] == ' ');
    scan = at;
}
inline uint8_t to_lower(uint8_t c) {
    return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c;
}
inline uint8_t to_upper(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c;
}

// The modifier letters after the statement letter.
struct StatementModifiers {
    bool x_flag = false;
    bool j_flag = false;
    bool hold_flag = false;
    bool s_flag = false;
    bool p_flag = false;
    bool v_flag = false;
};

// What the statement line asks before its statement runs: the condition letters and attempt
// digits after the statement letter, and the expression in parentheses before the colon.
struct StatementCondition {
    bool on_match = false;      // y
    bool on_no_match = false;   // n
    bool on_condition = false;  // c
    bool on_error = false;      // e
    uint16_t attempts = 0;      // bit d: digit d, the statement runs at attempt d
    uint16_t expression = 0;    // near offset of its '(', 0 for none
};

// One statement as its handler runs it.
struct Statement {
    uint8_t letter = 0;  // lower case
    StatementModifiers modifiers{};
    StatementCondition condition{};
    uint16_t operand = 0;  // near offset of the text after the colon
};

// The statement on another operand: a handler that runs a text of its own as the operand of
// another statement (a label of a borrowed line) hands this on.
inline Statement with_operand(const Statement& statement, uint16_t operand) {
    Statement borrowed = statement;
    borrowed.operand = operand;
    return borrowed;
}

// The state kept from statement to statement.
struct ConditionState {
    bool match_flag = false;
    bool condition_flag = false;
    bool error_flag = false;
    bool continuation_flag = false;
    bool borrowed_line_flag = false;
    bool skip_to_problem = false;
    bool skip_to_match = false;
    int32_t error_line = -1;  // line_offset of the statement that already showed an error
};

extern ConditionState conditions;
extern uint8_t file_direction;  // 'i' or 'o' of the last statement that gave one, else 0

}  // namespace pgmrun
