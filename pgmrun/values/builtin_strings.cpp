// The string functions: characters and codes, lengths, case, blanks and number formats.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/builtins.h"
#include "pgmrun/values/number_text.h"

namespace pgmrun {

namespace {

// The first character of a text; an empty text has none and gives 0.
uint8_t first_character(StringRef s) {
    return s.length > 0 ? near_byte(s.text) : 0;
}

// A copy of the text with each character changed by `change`.
template <uint8_t (*change)(uint8_t)>
bool push_changed_copy() {
    const StringRef s = pop_string();
    const uint16_t length = length_of(s);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    for (uint16_t i = 0; i < length; ++i)
        set_near_byte(uint16_t(at + i), change(near_byte(uint16_t(s.text + i))));
    return push_scratch_result(at, length);
}

bool push_text(const char* text, size_t length) {
    const uint16_t at = unguarded_scratch(int32_t(length));
    if (at == 0) return false;
    std::memcpy(near_ptr(at), text, length);
    return push_scratch_result(at, uint16_t(length));
}

}  // namespace

bool builtin_chr() {
    return push_character(uint8_t(truncate16(pop_number())));
}

bool text_function(uint8_t number, StringRef text, double& result) {
    switch (number) {
        case 5:  // asc
            result = first_character(text);
            return true;
        case 6:  // len
            result = length_of(text);
            return true;
        default:
            return false;
    }
}

bool builtin_asc() {
    double result = 0;
    text_function(5, pop_string(), result);
    return push_number(result);
}

bool builtin_len() {
    double result = 0;
    text_function(6, pop_string(), result);
    return push_number(result);
}

// The conversion of a number to its text is the whole of str's work.
bool builtin_str() {
    const StringRef s = pop_string();
    return push_string(s.text, s.length);
}

bool builtin_cap() {
    return push_changed_copy<to_upper>();
}

bool builtin_lwr() {
    return push_changed_copy<to_lower>();
}

// Without any blanks.
bool builtin_rsp() {
    const StringRef s = pop_string();
    const uint16_t length = length_of(s);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    uint16_t kept = 0;
    for (uint16_t i = 0; i < length; ++i) {
        const uint8_t c = near_byte(uint16_t(s.text + i));
        if (c != ' ') set_near_byte(uint16_t(at + kept++), c);
    }
    return push_scratch_result(at, kept);
}

// Without the blanks at its end.
bool builtin_tsp() {
    const StringRef s = pop_string();
    uint16_t length = length_of(s);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    while (length > 0 && near_byte(uint16_t(s.text + length - 1)) == ' ')
        --length;
    std::memmove(near_ptr(at), near_ptr(s.text), length);
    return push_scratch_result(at, length);
}

bool builtin_spc() {
    const double n = pop_number();
    // The room is measured by the number as given, before it is made a whole number; a large
    // negative number whose low 16 bits are a positive count must find room for that count too.
    if (values.scratch_ptr + n + 1 >= values.scratch_end) {
        report_error(message::sspace);
        return false;
    }
    const int16_t count = truncate16(n);
    const uint16_t length = count < 0 ? 0 : uint16_t(count);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    std::memset(near_ptr(at), ' ', length);
    return push_scratch_result(at, length);
}

// The bitwise AND of the two first characters.
bool builtin_bwa() {
    const uint8_t second = first_character(pop_string());
    const uint8_t first = first_character(pop_string());
    return push_character(first & second);
}

// dec(x, d): x with d decimals (d AND 15), or in the exponent form when d is -1.
bool builtin_dec() {
    const int16_t d = truncate16(pop_number());
    const double x = pop_number();
    char text[formatted_decimals_max + 1];
    const size_t length = d == -1 ? format_scientific(x, text) : format_decimals(x, d & 15, text);
    return push_text(text, length);
}

}  // namespace pgmrun
