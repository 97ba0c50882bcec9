// The seeded random generator: rnd, and sfl, which shuffles with the same draws.
#include <cmath>
#include <cstring>
#include <utility>

#include "pgmrun/values/builtins.h"

namespace pgmrun {

uint32_t rng_state = 0;

namespace {

constexpr uint32_t multiplier = 1103515245;
constexpr uint32_t increment = 12345;
constexpr uint32_t fraction_mask = 32767;
constexpr double fraction_scale = 32767;

// rnd(n): a fraction 0 <= r < 1, or for n > 0 a whole number from 0 to n - 1. n = -1 (and a
// state that reaches 0) restarts the fixed sequence.
double draw(double n) {
    rng_state = rng_state * multiplier + increment;
    if (rng_state == 0 || n == -1) rng_state = multiplier;
    const float quotient = float(((rng_state >> 16) & fraction_mask) / fraction_scale);
    const float r = quotient - std::trunc(quotient);
    if (n > 0) return truncate16(n * double{r});
    return r;
}

}  // namespace

bool builtin_rnd() {
    return push_number(draw(pop_number()));
}

// Each position in turn changes places with one drawn at random. The draws do not go through
// the stack, so that a long text does not use up the temporaries of the statement.
bool builtin_sfl() {
    const StringRef s = pop_string();
    const uint16_t length = length_of(s);
    const uint16_t at = guarded_scratch(length);
    if (at == 0) return false;
    uint8_t* text = near_ptr(at);
    std::memmove(text, near_ptr(s.text), length);
    for (uint16_t p = 0; p < length; ++p) {
        std::swap(text[uint16_t(draw(length))], text[p]);
    }
    return push_scratch_result(at, length);
}

}  // namespace pgmrun
