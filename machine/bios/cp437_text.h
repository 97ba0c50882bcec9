// Code page 437 text as UTF-8, for what the programs write on the host: dumps, reports, traces.
#pragma once

#include <cstdint>
#include <string>

#include "machine/bios/fonts.h"

namespace machine {

// Turns code page 437 bytes into UTF-8: each byte picks a code point from cp437_unicode, appended
// as one to four bytes. For example, code point 0xE9 becomes 0xC3 0xA9.
inline void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

inline std::string cp437_to_utf8(const uint8_t* text, size_t length) {
    std::string out;
    // A lower bound: a character beyond ASCII takes two or more bytes, so the string may still
    // grow.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
        append_utf8(out, cp437_unicode[text[i]]);
    return out;
}

}  // namespace machine
