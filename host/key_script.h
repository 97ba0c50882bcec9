// The key-script language of headless runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios/keyboard.h"

namespace host {

struct ScriptedKey {
    machine::KeyWord key = 0;
    bool timed = false;       // a {wait N} came before it
    uint32_t delay_ms = 0;    // N of that {wait N}: typed N ms after the previous key was taken
    bool ctrl_break = false;  // {Ctrl-Break}: no key word, the BIOS break flag instead
};

// Every character stands for its key, a line feed for Enter, `{Name}` for a named key,
// `{0x2E03}` for a raw key word, `{{` for a brace, `{wait N}` for a pause and `{Ctrl-Break}` for
// the break that DOS acts on at its next key check. On a bad script
// returns nothing and sets `error` to a message that names the position.
std::optional<std::vector<ScriptedKey>> parse_key_script(std::string_view script,
                                                         std::string& error);

// The key word of a named key ("Enter", "F1", "Shift-F10", "Alt-X", "Ctrl-C", "Ctrl-PgUp"...),
// case-insensitive; nothing for an unknown name.
std::optional<machine::KeyWord> key_by_name(std::string_view name);
// The key word a typed character gives on a US keyboard (scan code and character).
machine::KeyWord key_for_char(uint8_t ch);

}  // namespace host
