// The terminal's keys and escape sequences as PC key words.
#include <curses.h>

#include <cctype>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/key_names.h"
#include "host/key_script.h"
#include "host/terminal.h"
#include "machine/bios/keyboard.h"

namespace host::terminal {

namespace {

constexpr int escape_delay_ms = 25;
// Codes of the sequences defined here; far above the ones ncurses hands out itself.
constexpr int first_private_code = 0x4000;

struct KeyMap {
    std::unordered_map<int, machine::KeyWord> by_code;      // curses key code -> key word
    std::unordered_map<int, machine::KeyWord> alt_by_code;  // the same key after an Esc prefix
    machine::KeyWord alt_letter[26] = {};
    machine::KeyWord alt_digit[10] = {};
    machine::KeyWord esc = machine::key_word::esc;
    machine::KeyWord backspace = machine::key_word::backspace;
    machine::KeyWord ctrl_h = machine::key_word::ctrl_h;
    machine::KeyWord ctrl_j = machine::key_word::ctrl_j;
    int next_private_code = first_private_code;
};

KeyMap keys;

bool usable(const char* text) {
    return text != nullptr && text != reinterpret_cast<const char*>(-1) && text[0] != '\0';
}

// The curses code for a sequence, defining one when ncurses does not know the sequence yet;
// 0 when it clashes with another key's sequence.
int code_for_sequence(const char* sequence) {
    int code = key_defined(sequence);
    if (code > 0) return code;
    if (code < 0) return 0;
    int fresh = keys.next_private_code++;
    return define_key(sequence, fresh) == OK ? fresh : 0;
}

machine::KeyWord named(const std::string& name) {
    std::optional<machine::KeyWord> key = key_by_name(name);
    return key ? *key : 0;
}

// The curses codes of a key: its terminfo capability, then the fallback sequences.
std::vector<int> codes_for(const char* terminfo, std::span<const char* const> fallback) {
    std::vector<int> codes;
    if (terminfo != nullptr) {
        const char* sequence = tigetstr(terminfo);
        if (usable(sequence)) {
            int code = key_defined(sequence);
            if (code > 0) codes.push_back(code);
        }
    }
    for (const char* sequence : fallback) {
        if (sequence == nullptr) break;
        if (int code = code_for_sequence(sequence); code > 0) codes.push_back(code);
    }
    return codes;
}

void map_key(const NamedKey& key) {
    machine::KeyWord alt = named(std::string("Alt-") + key.name);
    for (int code : codes_for(key.terminfo, key.fallback)) {
        keys.by_code.emplace(code, key.key);
        if (alt != 0) keys.alt_by_code.emplace(code, alt);
    }
}

// Enter arrives as CR (nonl), and a Backspace that sends ^H comes as KEY_BACKSPACE; a plain LF
// or ^H is therefore Ctrl-J or Ctrl-H.
machine::KeyWord key_for_character(wint_t ch) {
    if (ch == 0x7F) return keys.backspace;  // what the Backspace key sends on most terminals
    if (ch == 0x0A) return keys.ctrl_j;
    if (ch == 0x08) return keys.ctrl_h;
    if (ch < 0x80) return key_for_char(uint8_t(ch));
    std::optional<uint8_t> code = cp437_from_unicode(char32_t(ch));
    return code ? key_for_char(*code) : 0;
}

// A control sequence that no key of the map owns is dropped whole, rather than typed as Esc
// followed by its characters.
void skip_control_sequence() {
    wint_t ch = 0;
    for (int count = 0; count < 32; ++count) {
        if (wget_wch(stdscr, &ch) != OK || (ch >= 0x40 && ch <= 0x7E)) return;
    }
}

// Alt arrives as Esc followed at once by the key.
InputResult after_escape() {
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) {
        machine::push_key(keys.esc);
        return InputResult::key;
    }
    if (kind == KEY_CODE_YES) {
        if (auto alt = keys.alt_by_code.find(int(ch)); alt != keys.alt_by_code.end()) {
            machine::push_key(alt->second);
            return InputResult::key;
        }
        machine::push_key(keys.esc);
        if (auto plain = keys.by_code.find(int(ch)); plain != keys.by_code.end()) {
            machine::push_key(plain->second);
        }
        return InputResult::key;
    }
    if (ch < 0x80 && std::isalpha(int(ch))) {
        machine::push_key(keys.alt_letter[std::toupper(int(ch)) - 'A']);
        return InputResult::key;
    }
    if (ch >= '0' && ch <= '9') {
        machine::push_key(keys.alt_digit[ch - '0']);
        return InputResult::key;
    }
    if (ch == '[') {
        skip_control_sequence();
        return InputResult::other;
    }
    machine::push_key(keys.esc);
    if (ch == 0x1B) return after_escape();
    if (machine::KeyWord key = key_for_character(ch); key != 0) machine::push_key(key);
    return InputResult::key;
}

}  // namespace

void setup_keys() {
    set_escdelay(escape_delay_ms);
    keypad(stdscr, TRUE);
    keys = KeyMap{};
    keys.esc = named("Esc");
    keys.backspace = named("Bksp");
    keys.ctrl_h = named("Ctrl-H");
    keys.ctrl_j = named("Ctrl-J");
    for (int i = 0; i < 26; ++i)
        keys.alt_letter[i] = named(std::string("Alt-") + char('A' + i));
    for (int i = 0; i < 10; ++i)
        keys.alt_digit[i] = named(std::string("Alt-") + char('0' + i));
    for (const NamedKey& key : named_keys())
        map_key(key);
    for (const KeypadKey& key : keypad_keys()) {
        const char* fallback[] = {key.sequence};
        for (int code : codes_for(key.terminfo, fallback))
            keys.by_code.emplace(code, key.key);
    }
    keys.by_code.emplace(KEY_BACKSPACE, keys.backspace);
    keys.by_code.emplace(KEY_ENTER, named("Enter"));
    // The Linux console's terminfo names Ctrl-Z its suspend key; here it is the PC's Ctrl-Z.
    keys.by_code.emplace(KEY_SUSPEND, named("Ctrl-Z"));
}

InputResult read_input(int timeout_ms) {
    // A picture held back is sent when its time comes, also while the program waits.
    int picture_ms = picture_due_ms();
    if (picture_ms >= 0 && (timeout_ms < 0 || picture_ms < timeout_ms)) timeout_ms = picture_ms;
    wtimeout(stdscr, timeout_ms);
    wint_t ch = 0;
    int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) {
        if (picture_due_ms() == 0) render(false);
        return InputResult::none;
    }
    if (kind == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            render(true);
            return InputResult::other;
        }
        auto found = keys.by_code.find(int(ch));
        if (found == keys.by_code.end()) return InputResult::other;
        machine::push_key(found->second);
        return InputResult::key;
    }
    if (ch == 0x1B) return after_escape();
    machine::KeyWord key = key_for_character(ch);
    if (key == 0) return InputResult::other;
    machine::push_key(key);
    return InputResult::key;
}

}  // namespace host::terminal
