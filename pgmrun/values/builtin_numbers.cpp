// The arithmetic functions; angles are in degrees.
#include <cmath>

#include "pgmrun/values/builtins.h"

namespace pgmrun {

namespace {

constexpr double radians_per_degree = 0.0174533;
constexpr double degrees_per_radian = 57.29578;

}  // namespace

bool builtin_abs() {
    return push_number(std::fabs(pop_number()));
}

// The conversion of a text to a number is the whole of flo's work.
bool builtin_flo() {
    return push_number(pop_number());
}

bool builtin_int() {
    return push_number(truncate16(pop_number()));
}

bool builtin_sgn() {
    const double n = pop_number();
    return push_number(n > 0 ? 1 : (n < 0 ? -1 : 0));
}

bool builtin_sin() {
    return push_number(std::sin(pop_number() * radians_per_degree));
}

bool builtin_cos() {
    return push_number(std::cos(pop_number() * radians_per_degree));
}

bool builtin_atn() {
    return push_number(std::atan(pop_number()) * degrees_per_radian);
}

bool builtin_log() {
    return push_number(std::log10(pop_number()));
}

bool builtin_lne() {
    return push_number(std::log(pop_number()));
}

bool builtin_exp() {
    return push_number(std::exp(pop_number()));
}

bool builtin_sqr() {
    return push_number(std::sqrt(pop_number()));
}

}  // namespace pgmrun
