// Reading a key script into the keys it types and the waits between them.
#include "host/key_script.h"

#include <charconv>
#include <string>

#include "host/key_names.h"

namespace host {

namespace {

// Turns a script text into a list of keys in one pass from left to right. parse_key_script takes
// plain ASCII itself and hands braces to read_braced and higher bytes to read_utf8; each of them
// moves pos past what it read. They share one ScriptReader, where a wait stays pending until add
// attaches it to the next key. The first error ends the parse: fail fills in the message and the
// keys read so far are dropped.
constexpr uint32_t max_wait_ms = 24u * 60 * 60 * 1000;

struct ScriptReader {
    std::string_view text;
    size_t pos = 0;
    std::string& error;
    std::vector<ScriptedKey> keys;
    bool timed = false;  // a {wait N} is pending for the next key
    uint32_t delay_ms = 0;

    // Uses up the pending wait, so it applies to this key alone; {Ctrl-Break} takes one as well.
    void add(machine::KeyWord key, bool ctrl_break = false) {
        keys.push_back(ScriptedKey{key, timed, delay_ms, ctrl_break});
        timed = false;
        delay_ms = 0;
    }

    // Line and column (from 1) of a byte position, for messages.
    std::string where(size_t at) const {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    bool fail(size_t at, const std::string& message) {
        error = "key script, " + where(at) + ": " + message;
        return false;
    }
};

// from_chars accepts no sign, leading blank or 0x prefix, and reports overflow. The test of `end`
// also refuses trailing characters, such as "12x".
bool parse_number(std::string_view digits, int base, uint32_t& value) {
    if (digits.empty()) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// {Name} | {0xHHHH} | {wait N} | {Ctrl-Break}; `open` is the position of the brace.
bool read_braced(ScriptReader& r, size_t open) {
    size_t close = r.text.find('}', open + 1);
    if (close == std::string_view::npos) return r.fail(open, "missing } after {");
    std::string_view inside = r.text.substr(open + 1, close - open - 1);
    // Moved before the contents are examined, so no successful branch has to do it; errors use
    // `open` to name the brace.
    r.pos = close + 1;
    if (inside.size() > 5 && names_match(inside.substr(0, 5), "wait ")) {
        uint32_t ms = 0;
        if (!parse_number(inside.substr(5), 10, ms) || ms > max_wait_ms) {
            return r.fail(open, "bad wait time {" + std::string(inside) + "}");
        }
        r.timed = true;
        // Waits in a row add up: {wait 100}{wait 50} delays the next key by 150 ms. {wait 0} still
        // marks it as timed.
        r.delay_ms += ms;
        return true;
    }
    if (inside.size() > 2 && inside[0] == '0' && (inside[1] == 'x' || inside[1] == 'X')) {
        uint32_t word = 0;
        // Parsed in 32 bits so that {0x12345} is refused here instead of being cut to 16 bits by
        // the cast below.
        if (!parse_number(inside.substr(2), 16, word) || word > 0xFFFF) {
            return r.fail(open, "bad key word {" + std::string(inside) + "}");
        }
        r.add(machine::KeyWord(word));
        return true;
    }
    if (names_match(inside, "Ctrl-Break")) {
        r.add(0, true);
        return true;
    }
    std::optional<machine::KeyWord> key = key_by_name(inside);
    if (!key) return r.fail(open, "unknown key {" + std::string(inside) + "}");
    r.add(*key);
    return true;
}

// A character beyond ASCII is typed as its code page 437 code.
bool read_utf8(ScriptReader& r) {
    size_t start = r.pos;
    uint8_t lead = uint8_t(r.text[r.pos]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || start + length > r.text.size()) return r.fail(start, "bad UTF-8");
    // Keeps the lead byte's payload bits; each following byte adds six. C3 A9 gives 3, then 3 << 6
    // | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        uint8_t next = uint8_t(r.text[start + i]);
        if ((next & 0xC0) != 0x80) return r.fail(start, "bad UTF-8");
        code = (code << 6) | (next & 0x3F);
    }
    r.pos = start + length;
    std::optional<uint8_t> ch = cp437_from_unicode(code);
    if (!ch) return r.fail(start, "no code page 437 character for this one");
    r.add(key_for_char(*ch));
    return true;
}

}  // namespace

// script: { char | "{{" | "{" name "}" | "{0x" hex "}" | "{wait " ms "}" | "{Ctrl-Break}" }
std::optional<std::vector<ScriptedKey>> parse_key_script(std::string_view script,
                                                         std::string& error) {
    ScriptReader r{script, 0, error, {}, false, 0};
    while (r.pos < script.size()) {
        char c = script[r.pos];
        if (c == '{') {
            // Must come before read_braced, which would take the second brace as the start of a
            // name.
            if (r.pos + 1 < script.size() && script[r.pos + 1] == '{') {
                r.add(key_for_char('{'));
                r.pos += 2;
                continue;
            }
            if (!read_braced(r, r.pos)) return std::nullopt;
            continue;
        }
        if (uint8_t(c) >= 0x80) {
            if (!read_utf8(r)) return std::nullopt;
            continue;
        }
        // A CR LF pair from a file written on DOS or Windows is one Enter.
        if (c == '\r' && r.pos + 1 < script.size() && script[r.pos + 1] == '\n') ++r.pos;
        // For a CR LF pair c still holds the CR, while pos is already on the LF, which the
        // increment below passes.
        r.add(key_for_char(uint8_t(c)));
        ++r.pos;
    }
    // r.keys is a member, not a local variable, so without the move the vector would be copied.
    return std::move(r.keys);
}

}  // namespace host
