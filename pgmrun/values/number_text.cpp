// Numbers as text and text as numbers, digit for digit as the PC's C library gives them.
#include "pgmrun/values/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace pgmrun {

namespace {

// Powers of ten that a double holds exactly.
constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exact_power_max = 22;
constexpr uint64_t exact_mantissa_max = uint64_t{1} << 53;

// The pieces of a decimal number as atof sees it.
struct DecimalText {
    bool negative = false;
    size_t digits_begin = 0;  // first mantissa character (after the sign)
    size_t end = 0;           // one past the last character that belongs to the number
    bool any_digit = false;
    uint64_t mantissa = 0;  // the digits as an integer, while it stays exact
    bool mantissa_exact = true;
    int fraction_digits = 0;
    int exponent = 0;
    int magnitude = 0;  // decimal position of the leading non-zero digit (rough)
    bool nonzero = false;
};

void add_digit(DecimalText& d, uint8_t c, bool in_fraction) {
    d.any_digit = true;
    unsigned digit = c - '0';
    if (digit != 0) d.nonzero = true;
    if (!d.nonzero) {
        if (in_fraction) --d.magnitude;
    } else if (!in_fraction) {
        ++d.magnitude;
    }
    if (in_fraction) ++d.fraction_digits;
    if (d.mantissa > (exact_mantissa_max - 1 - digit) / 10) {
        d.mantissa_exact = false;
        return;
    }
    d.mantissa = d.mantissa * 10 + digit;
}

// [sign] digits [. digits] [(e|E) [sign] digits]
DecimalText read_decimal(const uint8_t* text, size_t count) {
    DecimalText d;
    size_t i = 0;
    if (i < count && (text[i] == '-' || text[i] == '+')) {
        d.negative = text[i] == '-';
        ++i;
    }
    d.digits_begin = i;
    while (i < count && is_digit(text[i]))
        add_digit(d, text[i++], false);
    if (i < count && text[i] == '.') {
        ++i;
        while (i < count && is_digit(text[i]))
            add_digit(d, text[i++], true);
    }
    if (!d.any_digit) return d;
    d.end = i;
    if (i < count && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool exponent_negative = false;
        if (j < count && (text[j] == '-' || text[j] == '+')) {
            exponent_negative = text[j] == '-';
            ++j;
        }
        if (j < count && is_digit(text[j])) {
            int e = 0;
            while (j < count && is_digit(text[j])) {
                if (e < 100000) e = e * 10 + (text[j] - '0');
                ++j;
            }
            d.exponent = exponent_negative ? -e : e;
            d.end = j;
        }
    }
    return d;
}

// Correctly rounded by the library; only the digits and exponent are handed over, so neither
// the locale nor the library's hexadecimal and infinity forms come into play.
double library_value(const uint8_t* text, const DecimalText& d) {
    const char* first = reinterpret_cast<const char*>(text + d.digits_begin);
    const char* last = reinterpret_cast<const char*>(text + d.end);
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = d.magnitude + d.exponent > 0 ? HUGE_VAL : 0.0;
    } else if (ec != std::errc{}) {
        value = 0;
    }
    return value;
}

// The library's text of a number with its exponent, if any, written with a sign and at least
// three digits, into out with a NUL; the length.
size_t widen_exponent(const char* text, size_t length, char* out) {
    size_t e = 0;
    while (e < length && text[e] != 'e')
        ++e;
    if (e == length) {
        std::memcpy(out, text, length);
        out[length] = 0;
        return length;
    }
    // 'e', its sign, then at least three digits.
    std::memcpy(out, text, e + 2);
    size_t n = e + 2;
    size_t digits = length - (e + 2);
    for (size_t pad = digits; pad < 3; ++pad)
        out[n++] = '0';
    std::memcpy(out + n, text + e + 2, digits);
    n += digits;
    out[n] = 0;
    return n;
}

// True when the exact digits of the value end in a 5 just after the first `decimals` of its
// fraction. A single-precision number has at most 149 digits after the point, all shown here.
bool lies_halfway(double value, int decimals) {
    constexpr int fraction_digits_max = 149;
    char exact[48 + fraction_digits_max];
    auto [end, ec] = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed,
                                   fraction_digits_max);
    if (ec != std::errc{}) return false;
    const size_t length = size_t(end - exact);
    const size_t point = size_t(std::find(exact, end, '.') - exact);
    const size_t cut = point + 1 + size_t(decimals);
    if (cut >= length || exact[cut] != '5') return false;
    return std::all_of(exact + cut + 1, end, [](char c) { return c == '0'; });
}

}  // namespace

double decimal_value(const uint8_t* text, size_t count) {
    // The full reading below gives the same value.
    double integer = 0;
    if (exact_integer(text, count, integer) != 0) return integer;
    DecimalText d = read_decimal(text, count);
    if (!d.any_digit) return 0;
    double value;
    int power = d.exponent - d.fraction_digits;
    if (!d.nonzero) {
        value = 0;
    } else if (d.mantissa_exact && power >= 0 && power <= exact_power_max) {
        // One exact operand and one correctly rounded operation: the value atof gives.
        value = double(d.mantissa) * exact_powers[power];
    } else if (d.mantissa_exact && power < 0 && -power <= exact_power_max) {
        value = double(d.mantissa) / exact_powers[-power];
    } else {
        value = library_value(text, d);
    }
    return d.negative ? -value : value;
}

size_t format_number(double value, char* out) {
    char buffer[formatted_number_max + 1];
    auto [end, ec] =
        std::to_chars(buffer, buffer + formatted_number_max, value, std::chars_format::general, 8);
    return widen_exponent(buffer, ec == std::errc{} ? size_t(end - buffer) : 0, out);
}

size_t format_decimals(double value, int decimals, char* out) {
    // The PC's library rounds a value that lies exactly halfway away from zero ("%.0f" of 2.5
    // is '3'); the correctly rounding conversion here would take the even neighbour. Moved off
    // the halfway point by the least step, it rounds the PC's way.
    if (lies_halfway(value, decimals))
        value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
    char buffer[formatted_decimals_max + 1];
    auto [end, ec] = std::to_chars(buffer, buffer + formatted_decimals_max, value,
                                   std::chars_format::fixed, decimals);
    return widen_exponent(buffer, ec == std::errc{} ? size_t(end - buffer) : 0, out);
}

size_t format_scientific(double value, char* out) {
    constexpr int e_format_digits = 6;
    char buffer[formatted_number_max + 1];
    auto [end, ec] = std::to_chars(buffer, buffer + formatted_number_max, value,
                                   std::chars_format::scientific, e_format_digits);
    return widen_exponent(buffer, ec == std::errc{} ? size_t(end - buffer) : 0, out);
}

size_t read_number_literal(const uint8_t* text, size_t count, double& value) {
    if (const size_t whole = exact_integer(text, count, value); whole != 0) return whole;
    size_t i = 0;
    auto digits = [&] {
        while (i < count && is_digit(text[i]))
            ++i;
    };
    digits();
    if (i < count && text[i] == '.') {
        ++i;
        digits();
    }
    if (i < count && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < count && (text[i] == '+' || text[i] == '-')) ++i;
        digits();
    }
    value = decimal_value(text, i);
    return i;
}

}  // namespace pgmrun
