// What the operators compute from their operands.
#include "pgmrun/values/operators.h"

#include <cstring>

#include "pgmrun/line/statement.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

// Room demanded beyond the two texts, though only a NUL is added: lengths 3 and 4 need 17 bytes
// free and use 8.
constexpr uint16_t concat_reserve = 10;

}  // namespace

double compare_texts(StringRef left, StringRef right) {
    const int left_length = length_of(left);
    const int right_length = length_of(right);
    const uint8_t* l = near_ptr(left.text);
    const uint8_t* r = near_ptr(right.text);
    for (int i = 0; i < left_length || i < right_length; ++i) {
        // Blanks stand in for the missing end, so "ab" equals "ab  ", while "a" against "ab" gives
        // 32 - 98 = -66.
        int a = i < left_length ? l[i] : ' ';
        int b = i < right_length ? r[i] : ' ';
        if (a != b) return a - b;
    }
    return 0;
}

bool join_in_scratch(StringRef left, StringRef right, StringRef& joined) {
    const uint16_t left_length = length_of(left);
    const uint16_t right_length = length_of(right);
    if (uint32_t{left_length} + right_length + concat_reserve > scratch_room()) return false;
    uint16_t at = values.scratch_ptr;
    std::memmove(near_ptr(at), near_ptr(left.text), left_length);
    std::memmove(near_ptr(uint16_t(at + left_length)), near_ptr(right.text), right_length);
    uint16_t length = uint16_t(left_length + right_length);
    set_near_byte(uint16_t(at + length), 0);
    // Moving past the NUL keeps the next scratch text from overwriting this one: from 100, lengths
    // 3 and 4 put the NUL at 107 and the pointer at 108.
    values.scratch_ptr = uint16_t(at + length + 1);
    joined = {at, int16_t(length)};
    return true;
}

}  // namespace pgmrun
