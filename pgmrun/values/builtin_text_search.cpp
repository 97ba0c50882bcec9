// Words of a text, and replacing and finding characters in a text or in the last answer.
#include <cstring>

#include "pgmrun/values/builtins.h"

namespace pgmrun {

namespace {

constexpr uint16_t answer_record = 0;  // %b

// The text of the last answer.
StringRef answer_text() {
    const uint16_t record = record_offset(answer_record);
    return {record_data(record), variable_text_length(record)};
}

// A copy of `s` in which every `from` is `to`. A pair of fewer than two characters changes
// nothing: there is no character to put in.
bool push_swapped(StringRef s, StringRef pair) {
    const uint16_t length = length_of(s);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    std::memmove(near_ptr(at), near_ptr(s.text), length);
    if (length_of(pair) >= 2) {
        const uint8_t from = near_byte(pair.text);
        const uint8_t to = near_byte(uint16_t(pair.text + 1));
        uint8_t* text = near_ptr(at);
        for (uint16_t i = 0; i < length; ++i) {
            if (text[i] == from) text[i] = to;
        }
    }
    return push_scratch_result(at, length);
}

// The 1-based position of `pattern` in `s` at or after `start`, 0 when it is not there. The
// search ends at the end of `s` or at a NUL in it; an empty pattern is found at `start` itself
// while that lies inside the text.
int32_t position_of(StringRef s, StringRef pattern, int32_t start) {
    const int32_t length = length_of(s);
    const int32_t pattern_length = length_of(pattern);
    const uint8_t* text = near_ptr(s.text);
    const uint8_t* wanted = near_ptr(pattern.text);
    for (int32_t k = start < 1 ? 1 : start; k <= length && k - 1 + pattern_length <= length; ++k) {
        if (text[k - 1] == 0) break;
        if (std::memcmp(text + k - 1, wanted, size_t(pattern_length)) == 0) return k;
    }
    return 0;
}

}  // namespace

// wrd(s, n): the n-th run of non-blank characters of s, referred to in place.
bool builtin_wrd() {
    int32_t n = truncate16(pop_number());
    const StringRef s = pop_string();
    const uint16_t end = uint16_t(s.text + length_of(s));
    uint16_t at = s.text;
    while (at < end && near_byte(at) == ' ')
        ++at;
    while (at < end) {
        const uint16_t word = at;
        while (at < end && near_byte(at) != ' ')
            ++at;
        if (--n == 0) return push_string(word, int16_t(at - word));
        while (at < end && near_byte(at) == ' ')
            ++at;
    }
    return push_string(end, 0);
}

bool builtin_swp_answer() {
    const StringRef pair = pop_string();
    return push_swapped(answer_text(), pair);
}

bool builtin_swp() {
    const StringRef pair = pop_string();
    const StringRef s = pop_string();
    return push_swapped(s, pair);
}

// ins(s): where the first character of s is in the answer.
bool builtin_ins_answer() {
    StringRef pattern = pop_string();
    if (pattern.length > 1) pattern.length = 1;
    if (pattern.length <= 0) return push_number(0);
    return push_number(position_of(answer_text(), pattern, 1));
}

bool builtin_ins() {
    const int32_t start = truncate16(pop_number());
    const StringRef pattern = pop_string();
    const StringRef s = pop_string();
    return push_number(position_of(s, pattern, start));
}

}  // namespace pgmrun
