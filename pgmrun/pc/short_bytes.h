// Copies and comparisons of a few bytes, as the statement loop makes them for every line: in
// words that may overlap, where a library call of a variable length would cost more than the
// work itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pgmrun {

// Exactly `count` bytes (at most 16) from `from` to `to`; the ranges do not overlap.
inline void copy_short(uint8_t* to, const uint8_t* from, size_t count) {
    auto piece = [&](auto word, size_t at) {
        std::memcpy(&word, from + at, sizeof word);
        std::memcpy(to + at, &word, sizeof word);
    };
    if (count >= 8) {
        piece(uint64_t{}, 0);
        piece(uint64_t{}, count - 8);
    } else if (count >= 4) {
        piece(uint32_t{}, 0);
        piece(uint32_t{}, count - 4);
    } else if (count >= 2) {
        piece(uint16_t{}, 0);
        piece(uint16_t{}, count - 2);
    } else if (count == 1) {
        to[0] = from[0];
    }
}

// True when the `count` bytes at `a` and `b` are the same.
inline bool same_bytes(const uint8_t* a, const uint8_t* b, size_t count) {
    auto differs = [&](size_t at) {
        uint64_t x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        return x != y;
    };
    if (count >= 8) {
        for (size_t at = 0; at + 8 < count; at += 8) {
            if (differs(at)) return false;
        }
        return !differs(count - 8);
    }
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace pgmrun
