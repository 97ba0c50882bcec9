// The window's key events as PC key words.
#include <string>

#include "host/key_names.h"
#include "host/key_script.h"
#include "host/window.h"
#include "machine/bios/keyboard.h"

namespace host::window {

namespace {

// SDL's keys under the names of the key table; the table's Shift-, Ctrl- and Alt- forms are
// found by the same names.
struct SdlKeyName {
    SDL_Keycode code;
    const char* name;
};

constexpr SdlKeyName sdl_key_names[] = {
    {SDLK_RETURN, "Enter"}, {SDLK_ESCAPE, "Esc"}, {SDLK_TAB, "Tab"},     {SDLK_BACKSPACE, "Bksp"},
    {SDLK_UP, "Up"},        {SDLK_DOWN, "Down"},  {SDLK_LEFT, "Left"},   {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"},    {SDLK_END, "End"},    {SDLK_PAGEUP, "PgUp"}, {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"},   {SDLK_DELETE, "Del"}, {SDLK_F1, "F1"},       {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},        {SDLK_F4, "F4"},      {SDLK_F5, "F5"},       {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},        {SDLK_F8, "F8"},      {SDLK_F9, "F9"},       {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},      {SDLK_F12, "F12"},
};

// The keypad: the character it types with Num Lock on (looked up in the keypad table) and the
// key it is without Num Lock.
struct SdlKeypadKey {
    SDL_Scancode code;
    char character;
    const char* without_num_lock;  // nullptr: the same key either way
};

constexpr SdlKeypadKey sdl_keypad_keys[] = {
    {SDL_SCANCODE_KP_0, '0', "Ins"},        {SDL_SCANCODE_KP_1, '1', "End"},
    {SDL_SCANCODE_KP_2, '2', "Down"},       {SDL_SCANCODE_KP_3, '3', "PgDn"},
    {SDL_SCANCODE_KP_4, '4', "Left"},       {SDL_SCANCODE_KP_5, '5', ""},
    {SDL_SCANCODE_KP_6, '6', "Right"},      {SDL_SCANCODE_KP_7, '7', "Home"},
    {SDL_SCANCODE_KP_8, '8', "Up"},         {SDL_SCANCODE_KP_9, '9', "PgUp"},
    {SDL_SCANCODE_KP_PERIOD, '.', "Del"},   {SDL_SCANCODE_KP_PLUS, '+', nullptr},
    {SDL_SCANCODE_KP_MINUS, '-', nullptr},  {SDL_SCANCODE_KP_MULTIPLY, '*', nullptr},
    {SDL_SCANCODE_KP_DIVIDE, '/', nullptr}, {SDL_SCANCODE_KP_ENTER, '\r', nullptr},
};

machine::KeyWord named(const std::string& name) {
    std::optional<machine::KeyWord> key = key_by_name(name);
    return key ? *key : 0;
}

// The table's form with the held modifier (Alt before Ctrl before Shift), else the plain key.
machine::KeyWord with_modifiers(const char* name, uint16_t mod) {
    const char* prefix = (mod & KMOD_LALT)    ? "Alt-"
                         : (mod & KMOD_CTRL)  ? "Ctrl-"
                         : (mod & KMOD_SHIFT) ? "Shift-"
                                              : "";
    if (machine::KeyWord key = named(std::string(prefix) + name); key != 0) return key;
    return named(name);
}

machine::KeyWord keypad_key(const SdlKeypadKey& key, uint16_t mod) {
    if (key.without_num_lock != nullptr && !(mod & KMOD_NUM)) {
        return key.without_num_lock[0] == '\0' ? 0 : with_modifiers(key.without_num_lock, mod);
    }
    for (const KeypadKey& entry : keypad_keys()) {
        if ((entry.key & 0xFF) == uint8_t(key.character)) return entry.key;
    }
    return 0;
}

// Letters and digits with Alt, letters with Ctrl; the rest comes as text.
machine::KeyWord chord_key(SDL_Keycode code, uint16_t mod) {
    bool letter = code >= SDLK_a && code <= SDLK_z;
    bool digit = code >= SDLK_0 && code <= SDLK_9;
    if (!letter && !digit) return 0;
    char name = letter ? char('A' + (code - SDLK_a)) : char('0' + (code - SDLK_0));
    if (mod & KMOD_LALT) return named(std::string("Alt-") + name);
    if ((mod & KMOD_CTRL) && letter) return named(std::string("Ctrl-") + name);
    return 0;
}

machine::KeyWord key_word(const SDL_Keysym& key) {
    for (const SdlKeypadKey& keypad : sdl_keypad_keys) {
        if (keypad.code == key.scancode) return keypad_key(keypad, key.mod);
    }
    for (const SdlKeyName& named_key : sdl_key_names) {
        if (named_key.code == key.sym) return with_modifiers(named_key.name, key.mod);
    }
    return chord_key(key.sym, key.mod);
}

// One code point from UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
char32_t next_code_point(const unsigned char*& p) {
    unsigned char lead = *p++;
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0) return U'\uFFFD';
    char32_t code = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return U'\uFFFD';
        code = code << 6 | (*p++ & 0x3F);
    }
    return code;
}

}  // namespace

bool key_pressed(const SDL_Keysym& key) {
    if ((key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE) && (key.mod & KMOD_CTRL)) {
        machine::signal_break();
        return true;
    }
    machine::KeyWord word = key_word(key);
    if (word == 0) return false;
    machine::push_key(word);
    return true;
}

void text_typed(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        std::optional<uint8_t> code = cp437_from_unicode(next_code_point(p));
        if (code && *code != 0) machine::push_key(key_for_char(*code));
    }
}

}  // namespace host::window
