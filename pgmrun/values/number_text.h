// Conversions between numbers and text with the digits of the PC's C library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pgmrun {

// The longest text format_number writes, without its NUL ('-1.2345678e-038' is 15).
constexpr size_t formatted_number_max = 24;

// "%.8g", with the exponent written with a sign and at least three digits ('1e+010').
// Writes the text and a NUL into out (formatted_number_max + 1 bytes); returns the length.
size_t format_number(double value, char* out);

// The longest text format_decimals writes, without its NUL: the largest float has 39 digits.
constexpr size_t formatted_decimals_max = 64;
// "%.nf" with n `decimals` (0 to 15), into out (formatted_decimals_max + 1 bytes); the length.
size_t format_decimals(double value, int decimals, char* out);
// "%e": one digit, six decimals and the exponent as format_number writes it ('1.234500e+003'),
// into out (formatted_number_max + 1 bytes); the length.
size_t format_scientific(double value, char* out);

inline bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Plain digits at the start of `text` (at most `count` bytes) that make the whole number, at most
// 15 of them: their count, with their value, which is exact. 0 when the number is not of this
// kind (a '.', 'e' or 'E' follows the digits, or there are more of them).
inline size_t exact_integer(const uint8_t* text, size_t count, double& value) {
    constexpr size_t digits_max = 15;  // 10^15 < 2^53
    const size_t limit = count < digits_max + 1 ? count : digits_max + 1;
    uint64_t integer = 0;
    size_t i = 0;
    for (unsigned digit; i < limit && (digit = unsigned(text[i] - '0')) <= 9; ++i)
        integer = integer * 10 + digit;
    if (i == 0 || i > digits_max) return 0;
    if (i < count && (text[i] == '.' || text[i] == 'e' || text[i] == 'E')) return 0;
    value = double(integer);
    return i;
}

// atof over at most `count` bytes: optional sign, digits, optional '.' and digits, optional
// exponent; stops at the first byte that does not fit; 0 when nothing is convertible.
double decimal_value(const uint8_t* text, size_t count);

// digits [ '.' digits ] [ ( 'e' | 'E' ) [ sign ] digits ] - the number literal of an expression
// at `text` (at most `count` bytes, from a digit or a '.'; a lone '.' is 0): the bytes it takes,
// with its value.
size_t read_number_literal(const uint8_t* text, size_t count, double& value);

}  // namespace pgmrun
