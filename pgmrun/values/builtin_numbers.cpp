// The arithmetic functions; angles are in degrees.
#include <cmath>

#include "pgmrun/values/builtins.h"

namespace pgmrun {

namespace {

// Computes one-argument numeric functions, chosen by function number. Each wrapper pops a number,
// has number_function compute on it and pushes the result. The decoder calls number_function
// directly with 0, just to learn whether a number belongs here, so the cases must stay free of
// side effects.
constexpr double radians_per_degree = 0.0174533;
constexpr double degrees_per_radian = 57.29578;

}  // namespace

bool number_function(uint8_t number, double x, double& result) {
    switch (number) {
        case 1:  // abs
            result = std::fabs(x);
            return true;
        case 8:  // flo: the conversion of a text to a number is the whole of its work
            result = x;
            return true;
        case 9:  // int, fix
            result = truncate16(x);
            return true;
        case 24:  // sgn
            // Both zeros and NaN fail the two comparisons and give 0.
            result = x > 0 ? 1 : (x < 0 ? -1 : 0);
            return true;
        case 15:  // sin
            result = std::sin(x * radians_per_degree);
            return true;
        case 18:  // cos
            result = std::cos(x * radians_per_degree);
            return true;
        case 19:  // atn
            // For x = 1, atan gives 0.785398, and times 57.29578 that is about 45 degrees.
            result = std::atan(x) * degrees_per_radian;
            return true;
        case 20:  // log
            // Zero gives minus infinity and a negative x gives NaN, still with true.
            result = std::log10(x);
            return true;
        case 21:  // lne
            result = std::log(x);
            return true;
        case 22:  // exp
            result = std::exp(x);
            return true;
        case 23:  // sqr
            result = std::sqrt(x);
            return true;
        default:
            // result stays untouched here.
            return false;
    }
}

namespace {

bool push_number_function(uint8_t number) {
    double result = 0;
    // The returned flag is dropped, so a number without a case would push the initial 0.
    number_function(number, pop_number(), result);
    return push_number(result);
}

}  // namespace

bool builtin_abs() {
    return push_number_function(1);
}
bool builtin_flo() {
    return push_number_function(8);
}
bool builtin_int() {
    return push_number_function(9);
}
bool builtin_sgn() {
    return push_number_function(24);
}
bool builtin_sin() {
    return push_number_function(15);
}
bool builtin_cos() {
    return push_number_function(18);
}
bool builtin_atn() {
    return push_number_function(19);
}
bool builtin_log() {
    return push_number_function(20);
}
bool builtin_lne() {
    return push_number_function(21);
}
bool builtin_exp() {
    return push_number_function(22);
}
bool builtin_sqr() {
    return push_number_function(23);
}

}  // namespace pgmrun
