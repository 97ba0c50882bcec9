// Code page 437 glyphs, generated at build time from Debian's console fonts.
#pragma once

#include <cstdint>

namespace machine {

extern const uint8_t cp437_8x8[256][8];
extern const uint8_t cp437_8x14[256][14];
extern const uint8_t cp437_8x16[256][16];
// Unicode code point of each code page 437 character, graphic forms for 1..31 and 127.
extern const char32_t cp437_unicode[256];

}  // namespace machine
