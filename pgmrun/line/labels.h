// Labels and the label cache, the state of jumps and label searches, and the stack of the
// subroutine calls in progress.
#pragma once

#include <cstdint>
#include <string>

#include "pgmrun/line/statement.h"

namespace pgmrun {

// A label's name is read as up to eight letters and digits, of which the cache keeps the first
// six: names that differ only after them are one label.
constexpr uint8_t label_chars = 8;
constexpr uint8_t stored_label_chars = 6;
inline bool is_label_char(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// The name at `from` in lower case into `label`, with its NUL: the characters read (0 when none
// stands there).
inline uint8_t copy_label_name(const uint8_t* from, uint8_t* label) {
    uint8_t length = 0;
    while (length < label_chars && is_label_char(from[length])) {
        label[length] = to_lower(from[length]);
        ++length;
    }
    label[length] = 0;
    return length;
}

struct LabelCacheState {
    uint16_t block = 0;  // near offset of the 5010-byte cache
    uint16_t base = 0;   // first entry of the running program
    uint16_t top = 0;    // next free entry
};

struct JumpState {
    uint16_t scan_limit = 0;
    uint16_t star_line = 0;
    uint16_t last_accept_line = 0;
    uint16_t last_problem_line = 0;
    uint16_t jump_target = 0;
    uint16_t resume_offset = 0;
    uint8_t search_mode = 0;  // 0 none, 1 by label, 2 by offset
    bool use_pending = false;
    uint16_t label_name_pos = 0;  // near offset in the line buffer of the label just read
};

struct UseFrame {
    uint16_t program_segment = 0;
    uint16_t return_offset = 0;
    uint16_t program_length = 0;
    uint16_t cache_base = 0;
    uint16_t scan_limit = 0;
    uint16_t last_accept_line = 0;
    uint16_t last_problem_line = 0;
};

extern LabelCacheState label_cache;
extern JumpState jumps;
extern uint16_t use_depth;  // frames on the use stack (in the data segment at layout::use_stack)

void init_labels();     // start-up: the cache block allocated, empty use stack
void define_label();    // scan pointer on '*'
bool read_label();      // into label_text (data segment)
uint16_t find_label();  // offset or 0xFFFF
// The offset that the entry of a compiled reference's index byte holds (any index: an entry
// beyond the running program's is read as it stands).
uint16_t compiled_label_offset(uint8_t index_byte);
// The compiled reference 0xFD, index byte: the entry's stored name, empty when the index lies
// beyond the running program's entries.
constexpr uint8_t compiled_label_mark = 0xFD;
constexpr uint8_t compiled_label_fill = 0xFB;  // over the rest of the name
// The near offset past the compiled reference at `at`: its two bytes and the fill after them.
uint16_t past_compiled_reference(uint16_t at);
std::string compiled_label_name(uint8_t index_byte);
void empty_label_section();  // P: option w

constexpr uint16_t use_frames_max = 32;
uint16_t innermost_return_offset();  // %e
UseFrame use_frame(uint16_t index);
void set_use_frame(uint16_t index, const UseFrame& frame);

}  // namespace pgmrun
