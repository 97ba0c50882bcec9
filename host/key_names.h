// The one table of named keys: script names, PC key words and how terminals send them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/bios/keyboard.h"

namespace host {

struct NamedKey {
    const char* name;      // as written in key scripts and the README: "Ctrl-PgUp"
    machine::KeyWord key;  // PC key word: scan code (high byte), character (low byte)
    const char* terminfo;  // capability that names the terminal's sequence, or nullptr
    // Sequences xterm-like terminals send when their terminfo entry does not say so.
    std::array<const char*, 3> fallback;
};

// A key of the numeric keypad with Num Lock on: it types its character with the keypad's scan
// code.
struct KeypadKey {
    const char* terminfo;
    const char* sequence;  // what xterm sends in application keypad mode
    machine::KeyWord key;  // the PC's key word of that keypad key with Num Lock on
};

// In README order: plain keys, function keys with their shift states, Alt, Ctrl.
std::span<const NamedKey> named_keys();
// Digits, point, the four signs and Enter.
std::span<const KeypadKey> keypad_keys();
// Case-insensitive comparison of key names.
bool names_match(std::string_view a, std::string_view b);
// The code page 437 code that shows this character, if any (0 and 0x20 for a blank).
std::optional<uint8_t> cp437_from_unicode(char32_t code);

// The table as Markdown, as the README shows it.
std::string key_table_markdown();

}  // namespace host
