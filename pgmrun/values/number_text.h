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

// atof over at most `count` bytes: optional sign, digits, optional '.' and digits, optional
// exponent; stops at the first byte that does not fit; 0 when nothing is convertible.
double decimal_value(const uint8_t* text, size_t count);

}  // namespace pgmrun
