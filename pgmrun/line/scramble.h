// The scrambled program-file format, shared by the scrambling tool and the interpreter: each
// little-endian 16-bit word w of the plain text is stored as ((w - addend) mod 65536) XOR key,
// with key = (file length AND key_mask) XOR key_constant; an odd last byte is stored as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pgmrun {

constexpr uint16_t key_mask = 0x3FFF;      // M: the bits of the file length that enter the key
constexpr uint16_t key_constant = 0x9C5B;  // C
constexpr uint16_t addend = 0x4E37;        // A

constexpr uint16_t key_for_length(size_t length) {
    return uint16_t((uint16_t(length) & key_mask) ^ key_constant);
}

inline uint16_t load_word(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline void store_word(uint8_t* p, uint16_t w) {
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}

// In place; the key comes from `length`, the whole file's byte count.
inline void unscramble(uint8_t* bytes, size_t length) {
    if (length < 2) return;
    uint16_t key = key_for_length(length);
    for (size_t i = 0; i + 1 < length; i += 2) {
        store_word(bytes + i, uint16_t((load_word(bytes + i) ^ key) + addend));
    }
}

inline void scramble(uint8_t* bytes, size_t length) {
    if (length < 2) return;
    uint16_t key = key_for_length(length);
    for (size_t i = 0; i + 1 < length; i += 2) {
        store_word(bytes + i, uint16_t(uint16_t(load_word(bytes + i) - addend) ^ key));
    }
}

// How far a text is from what an editor writes: bytes plain program text never holds (control
// bytes other than tab, line feed, carriage return and Ctrl-Z, and DEL) weigh most, bytes above
// 127 (legal, but rare in lessons) break ties.
struct TextScore {
    size_t foreign = 0;
    size_t high = 0;
};

inline TextScore score_text(const uint8_t* bytes, size_t length) {
    TextScore score;
    for (size_t i = 0; i < length; ++i) {
        uint8_t b = bytes[i];
        if (b == 9 || b == 10 || b == 13 || b == 26) continue;
        if (b < 0x20 || b == 0x7F) {
            ++score.foreign;
        } else if (b >= 0x80) {
            ++score.high;
        }
    }
    return score;
}

inline bool less_plain(const TextScore& a, const TextScore& b) {
    return a.foreign != b.foreign ? a.foreign > b.foreign : a.high > b.high;
}

// A file is read as it stands only when it looks more like program text than its unscrambled
// form does; on a tie it is unscrambled, as the format says files are. The unscrambled form is
// scored word by word without being written anywhere.
inline bool reads_as_plain(const uint8_t* bytes, size_t length) {
    if (length < 2) return true;
    TextScore raw = score_text(bytes, length);
    TextScore unscrambled;
    uint16_t key = key_for_length(length);
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint8_t word[2];
        store_word(word, uint16_t((load_word(bytes + i) ^ key) + addend));
        TextScore part = score_text(word, 2);
        unscrambled.foreign += part.foreign;
        unscrambled.high += part.high;
    }
    if (length % 2 == 1) {
        TextScore last = score_text(bytes + length - 1, 1);
        unscrambled.foreign += last.foreign;
        unscrambled.high += last.high;
    }
    return less_plain(unscrambled, raw);
}

}  // namespace pgmrun
