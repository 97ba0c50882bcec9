// Statement-line state shared by every handler: the line buffer and scan pointer, the
// modifier flags and the condition state.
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

struct StatementModifiers {
    bool x_flag = false;
    bool j_flag = false;
    bool hold_flag = false;
    bool s_flag = false;
    bool p_flag = false;
    bool v_flag = false;
    uint8_t file_direction = 0;  // 'i', 'o' or 0; kept across statements
};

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

extern StatementModifiers modifiers;
extern ConditionState conditions;

// A statement handler: no arguments, scan pointer on the operand.
using StatementHandler = void (*)();
// The dispatch table, indexed by the lower-case statement letter; null entries are no statement.
extern StatementHandler statement_table[26];

[[noreturn]] void run_program();

}  // namespace pgmrun
