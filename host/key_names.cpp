// The names of the PC's keys and their key words, as key scripts and the README spell them.
#include "host/key_names.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "host/key_script.h"
#include "machine/bios/fonts.h"

namespace host {

namespace {

// Order matters only for the README table, which lists the keys in this order.
constexpr NamedKey key_table[] = {
    {"Enter", 0x1C0D, nullptr, {}},
    {"Esc", 0x011B, nullptr, {}},
    {"Tab", 0x0F09, nullptr, {}},
    {"Shift-Tab", 0x0F00, "kcbt", {"\033[Z"}},
    {"Bksp", 0x0E08, "kbs", {}},
    {"Up", 0x4800, "kcuu1", {"\033[A", "\033OA"}},
    {"Down", 0x5000, "kcud1", {"\033[B", "\033OB"}},
    {"Left", 0x4B00, "kcub1", {"\033[D", "\033OD"}},
    {"Right", 0x4D00, "kcuf1", {"\033[C", "\033OC"}},
    {"Home", 0x4700, "khome", {"\033[H", "\033OH", "\033[1~"}},
    {"End", 0x4F00, "kend", {"\033[F", "\033OF", "\033[4~"}},
    {"PgUp", 0x4900, "kpp", {"\033[5~"}},
    {"PgDn", 0x5100, "knp", {"\033[6~"}},
    {"Ins", 0x5200, "kich1", {"\033[2~"}},
    {"Del", 0x5300, "kdch1", {"\033[3~"}},
    {"Ctrl-PgUp", 0x8400, "kPRV5", {"\033[5;5~"}},
    {"Ctrl-PgDn", 0x7600, "kNXT5", {"\033[6;5~"}},
    {"Ctrl-Home", 0x7700, "kHOM5", {"\033[1;5H"}},
    {"Ctrl-End", 0x7500, "kEND5", {"\033[1;5F"}},
    {"Ctrl-Left", 0x7300, "kLFT5", {"\033[1;5D"}},
    {"Ctrl-Right", 0x7400, "kRIT5", {"\033[1;5C"}},
    // Shift with the grey keys gives the plain key words on a PC.
    {"Shift-Up", 0x4800, "kri", {"\033[1;2A"}},
    {"Shift-Down", 0x5000, "kind", {"\033[1;2B"}},
    {"Shift-Left", 0x4B00, "kLFT", {"\033[1;2D"}},
    {"Shift-Right", 0x4D00, "kRIT", {"\033[1;2C"}},
    {"Shift-Home", 0x4700, "kHOM", {"\033[1;2H"}},
    {"Shift-End", 0x4F00, "kEND", {"\033[1;2F"}},
    {"Shift-PgUp", 0x4900, "kPRV", {"\033[5;2~"}},
    {"Shift-PgDn", 0x5100, "kNXT", {"\033[6;2~"}},
    {"F1", 0x3B00, "kf1", {"\033OP", "\033[11~", "\033[[A"}},
    {"F2", 0x3C00, "kf2", {"\033OQ", "\033[12~", "\033[[B"}},
    {"F3", 0x3D00, "kf3", {"\033OR", "\033[13~", "\033[[C"}},
    {"F4", 0x3E00, "kf4", {"\033OS", "\033[14~", "\033[[D"}},
    {"F5", 0x3F00, "kf5", {"\033[15~", "\033[[E"}},
    {"F6", 0x4000, "kf6", {"\033[17~"}},
    {"F7", 0x4100, "kf7", {"\033[18~"}},
    {"F8", 0x4200, "kf8", {"\033[19~"}},
    {"F9", 0x4300, "kf9", {"\033[20~"}},
    {"F10", 0x4400, "kf10", {"\033[21~"}},
    {"F11", 0x8500, "kf11", {"\033[23~"}},
    {"F12", 0x8600, "kf12", {"\033[24~"}},
    {"Shift-F1", 0x5400, "kf13", {"\033[1;2P"}},
    {"Shift-F2", 0x5500, "kf14", {"\033[1;2Q"}},
    {"Shift-F3", 0x5600, "kf15", {"\033[1;2R"}},
    {"Shift-F4", 0x5700, "kf16", {"\033[1;2S"}},
    {"Shift-F5", 0x5800, "kf17", {"\033[15;2~"}},
    {"Shift-F6", 0x5900, "kf18", {"\033[17;2~"}},
    {"Shift-F7", 0x5A00, "kf19", {"\033[18;2~"}},
    {"Shift-F8", 0x5B00, "kf20", {"\033[19;2~"}},
    {"Shift-F9", 0x5C00, "kf21", {"\033[20;2~"}},
    {"Shift-F10", 0x5D00, "kf22", {"\033[21;2~"}},
    {"Ctrl-F1", 0x5E00, "kf25", {"\033[1;5P"}},
    {"Ctrl-F2", 0x5F00, "kf26", {"\033[1;5Q"}},
    {"Ctrl-F3", 0x6000, "kf27", {"\033[1;5R"}},
    {"Ctrl-F4", 0x6100, "kf28", {"\033[1;5S"}},
    {"Ctrl-F5", 0x6200, "kf29", {"\033[15;5~"}},
    {"Ctrl-F6", 0x6300, "kf30", {"\033[17;5~"}},
    {"Ctrl-F7", 0x6400, "kf31", {"\033[18;5~"}},
    {"Ctrl-F8", 0x6500, "kf32", {"\033[19;5~"}},
    {"Ctrl-F9", 0x6600, "kf33", {"\033[20;5~"}},
    {"Ctrl-F10", 0x6700, "kf34", {"\033[21;5~"}},
    {"Alt-F1", 0x6800, "kf49", {"\033[1;3P"}},
    {"Alt-F2", 0x6900, "kf50", {"\033[1;3Q"}},
    {"Alt-F3", 0x6A00, "kf51", {"\033[1;3R"}},
    {"Alt-F4", 0x6B00, "kf52", {"\033[1;3S"}},
    {"Alt-F5", 0x6C00, "kf53", {"\033[15;3~"}},
    {"Alt-F6", 0x6D00, "kf54", {"\033[17;3~"}},
    {"Alt-F7", 0x6E00, "kf55", {"\033[18;3~"}},
    {"Alt-F8", 0x6F00, "kf56", {"\033[19;3~"}},
    {"Alt-F9", 0x7000, "kf57", {"\033[20;3~"}},
    {"Alt-F10", 0x7100, "kf58", {"\033[21;3~"}},
    {"Alt-A", 0x1E00, nullptr, {}},
    {"Alt-B", 0x3000, nullptr, {}},
    {"Alt-C", 0x2E00, nullptr, {}},
    {"Alt-D", 0x2000, nullptr, {}},
    {"Alt-E", 0x1200, nullptr, {}},
    {"Alt-F", 0x2100, nullptr, {}},
    {"Alt-G", 0x2200, nullptr, {}},
    {"Alt-H", 0x2300, nullptr, {}},
    {"Alt-I", 0x1700, nullptr, {}},
    {"Alt-J", 0x2400, nullptr, {}},
    {"Alt-K", 0x2500, nullptr, {}},
    {"Alt-L", 0x2600, nullptr, {}},
    {"Alt-M", 0x3200, nullptr, {}},
    {"Alt-N", 0x3100, nullptr, {}},
    {"Alt-O", 0x1800, nullptr, {}},
    {"Alt-P", 0x1900, nullptr, {}},
    {"Alt-Q", 0x1000, nullptr, {}},
    {"Alt-R", 0x1300, nullptr, {}},
    {"Alt-S", 0x1F00, nullptr, {}},
    {"Alt-T", 0x1400, nullptr, {}},
    {"Alt-U", 0x1600, nullptr, {}},
    {"Alt-V", 0x2F00, nullptr, {}},
    {"Alt-W", 0x1100, nullptr, {}},
    {"Alt-X", 0x2D00, nullptr, {}},
    {"Alt-Y", 0x1500, nullptr, {}},
    {"Alt-Z", 0x2C00, nullptr, {}},
    {"Alt-1", 0x7800, nullptr, {}},
    {"Alt-2", 0x7900, nullptr, {}},
    {"Alt-3", 0x7A00, nullptr, {}},
    {"Alt-4", 0x7B00, nullptr, {}},
    {"Alt-5", 0x7C00, nullptr, {}},
    {"Alt-6", 0x7D00, nullptr, {}},
    {"Alt-7", 0x7E00, nullptr, {}},
    {"Alt-8", 0x7F00, nullptr, {}},
    {"Alt-9", 0x8000, nullptr, {}},
    {"Alt-0", 0x8100, nullptr, {}},
    {"Ctrl-A", 0x1E01, nullptr, {}},
    {"Ctrl-B", 0x3002, nullptr, {}},
    {"Ctrl-C", 0x2E03, nullptr, {}},
    {"Ctrl-D", 0x2004, nullptr, {}},
    {"Ctrl-E", 0x1205, nullptr, {}},
    {"Ctrl-F", 0x2106, nullptr, {}},
    {"Ctrl-G", 0x2207, nullptr, {}},
    {"Ctrl-H", 0x2308, nullptr, {}},
    {"Ctrl-I", 0x1709, nullptr, {}},
    {"Ctrl-J", 0x240A, nullptr, {}},
    {"Ctrl-K", 0x250B, nullptr, {}},
    {"Ctrl-L", 0x260C, nullptr, {}},
    {"Ctrl-M", 0x320D, nullptr, {}},
    {"Ctrl-N", 0x310E, nullptr, {}},
    {"Ctrl-O", 0x180F, nullptr, {}},
    {"Ctrl-P", 0x1910, nullptr, {}},
    {"Ctrl-Q", 0x1011, nullptr, {}},
    {"Ctrl-R", 0x1312, nullptr, {}},
    {"Ctrl-S", 0x1F13, nullptr, {}},
    {"Ctrl-T", 0x1414, nullptr, {}},
    {"Ctrl-U", 0x1615, nullptr, {}},
    {"Ctrl-V", 0x2F16, nullptr, {}},
    {"Ctrl-W", 0x1117, nullptr, {}},
    {"Ctrl-X", 0x2D18, nullptr, {}},
    {"Ctrl-Y", 0x1519, nullptr, {}},
    {"Ctrl-Z", 0x2C1A, nullptr, {}},
};

// Grey / and Enter give what int 16h function 00h gives for them.
constexpr KeypadKey keypad_table[] = {
    {"kpZRO", "\033Op", 0x5230}, {"kc1", "\033Oq", 0x4F31},   {"kc2", "\033Or", 0x5032},
    {"kc3", "\033Os", 0x5133},   {"kb1", "\033Ot", 0x4B34},   {"kb2", "\033Ou", 0x4C35},
    {"kb3", "\033Ov", 0x4D36},   {"ka1", "\033Ow", 0x4737},   {"ka2", "\033Ox", 0x4838},
    {"ka3", "\033Oy", 0x4939},   {"kpDOT", "\033On", 0x532E}, {"kpADD", "\033Ok", 0x4E2B},
    {"kpSUB", "\033Om", 0x4A2D}, {"kpMUL", "\033Oj", 0x372A}, {"kpDIV", "\033Oo", 0x352F},
    {"kent", "\033OM", 0x1C0D},
};

// US keyboard scan codes of the printable characters 0x20..0x7E.
constexpr uint8_t printable_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D,  //  !"#$%&'()*+
    0x33, 0x0C, 0x34, 0x35, 0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // ,-./01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03, 0x1E, 0x30, 0x2E,  // 89:;<=>?@ABC
    0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // DEFGHIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A,  // PQRSTUVWXYZ[
    0x2B, 0x1B, 0x07, 0x0C, 0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // \]^_`abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F,  // hijklmnopqrs
    0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // tuvwxyz{|}~
};

// Control characters 0x1C..0x1F come from Ctrl with \ ] 6 -.
constexpr uint8_t control_symbol_scan[4] = {0x2B, 0x1B, 0x07, 0x0C};

// The scan code goes in the high byte and the character in the low byte, as int 16h returns them:
// 0x1C and 0x0D give 0x1C0D, Enter.
machine::KeyWord make_key(uint8_t scan, uint8_t ch) {
    return machine::KeyWord((scan << 8) | ch);
}

}  // namespace

// Compares without regard to case. The casts matter: tolower is undefined for the negative values
// that a plain char above 0x7F can have.
bool names_match(std::string_view a, std::string_view b) {
    // The whole name has to match, so "F1" does not find "F10".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    }
    return true;
}

// Finds the code page 437 byte for a Unicode character by searching the table backwards, from
// character to index. The result is empty when the code page lacks the character, and the caller
// decides what that means.
std::optional<uint8_t> cp437_from_unicode(char32_t code) {
    // ASCII stands for itself, control codes included, so 0x0D stays 0x0D and does not reach the
    // search for graphic forms.
    if (code < 0x80) return uint8_t(code);
    for (int c = 0x80; c < 0x100; ++c) {
        if (machine::cp437_unicode[c] == code) return uint8_t(c);
    }
    // The graphic forms of the control codes, as typed from a screen dump.
    for (int c = 0x01; c < 0x20; ++c) {
        if (machine::cp437_unicode[c] == code) return uint8_t(c);
    }
    // The graphic form of 0x7F lies outside both loops and needs its own test. The plain code 0x7F
    // has already returned above.
    if (machine::cp437_unicode[0x7F] == code) return uint8_t(0x7F);
    return std::nullopt;
}

// The span refers to the constant table itself, so it stays valid for the whole run and grows with
// the table. Key words are not unique in it: Up and Shift-Up both have 0x4800, so a search by key
// word can find several names.
std::span<const NamedKey> named_keys() {
    return key_table;
}

// A view of the constant table, valid for the whole run. The key words carry the characters of the
// number pad with its own scan codes: 0x5230 is scan code 0x52 with the character 0.
std::span<const KeypadKey> keypad_keys() {
    return keypad_table;
}

// A linear search that ignores case, so "pgup" gives 0x4900. Single printable characters are not
// in the table and give an empty result; key_for_char handles those.
std::optional<machine::KeyWord> key_by_name(std::string_view name) {
    for (const NamedKey& key : key_table) {
        if (names_match(key.name, name)) return key.key;
    }
    return std::nullopt;
}

// Gives a key word for every byte value. The switch must come first: several control codes have a
// key of their own, and the Ctrl-letter rule further down would claim them. Thus 0x08 gives
// Backspace, 0x0E08, whereas the name Ctrl-H gives 0x2308.
machine::KeyWord key_for_char(uint8_t ch) {
    switch (ch) {
        case 0x00:
            return make_key(0x03, 0x00);  // Ctrl-2
        case 0x08:
            return make_key(0x0E, 0x08);
        case 0x09:
            return make_key(0x0F, 0x09);
        // Line feed and carriage return both become Enter, 0x1C0D, so either line ending in a text
        // presses the same key. Ctrl-J with its own word 0x240A can still be had through
        // key_by_name.
        case 0x0A:
        case 0x0D:
            return make_key(0x1C, 0x0D);
        case 0x1B:
            return make_key(0x01, 0x1B);
        case 0x7F:
            return make_key(0x0E, 0x7F);  // Ctrl-Backspace
        default:
            break;
    }
    // The table starts at the space, hence the offset: 'A' is entry 0x21 with scan code 0x1E and
    // gives 0x1E41, while 'a' gives 0x1E61. Stopping before 0x7F keeps the index within the 95
    // entries.
    if (ch >= 0x20 && ch < 0x7F) return make_key(printable_scan[ch - 0x20], ch);
    // Control codes 1 to 26 take the scan code of the letter at that place in the alphabet: 3
    // finds the entry for 'c', 0x2E, and gives 0x2E03, the same word as Ctrl-C in the key table.
    if (ch >= 0x01 && ch <= 0x1A) return make_key(printable_scan['a' - 0x20 + ch - 1], ch);
    // The range begins at 0x1C because 0x1B has already returned as Esc. 0x1F uses the last of the
    // four entries and gives 0x0C1F.
    if (ch >= 0x1C && ch <= 0x1F) return make_key(control_symbol_scan[ch - 0x1C], ch);
    // Characters without a key of their own are typed as Alt and the numeric keypad types them.
    return make_key(0x00, ch);
}

// Builds a Markdown table straight from key_table, so a key added there appears here without
// further work. The names are inserted unescaped, so a name with a vertical bar would break the
// columns.
std::string key_table_markdown() {
    // Each key takes two columns, so a line has eight. The heading, the divider and the rows all
    // use this number and have to agree for the table to be drawn properly.
    constexpr size_t per_row = 4;
    std::string text;
    for (size_t i = 0; i < per_row; ++i)
        text += "| Key | Key word ";
    text += "|\n";
    for (size_t i = 0; i < per_row; ++i)
        text += "|---|---";
    text += "|\n";
    size_t count = std::size(key_table);
    for (size_t row = 0; row < count; row += per_row) {
        for (size_t i = row; i < row + per_row; ++i) {
            // The last line is filled up with empty pairs when the number of keys is not a
            // multiple of four, so that it has as many columns as the others.
            if (i >= count) {
                text += "| | ";
                continue;
            }
            char word[8];
            // Four digits keep the leading zero, so Esc appears as 011B and both bytes can be read
            // off directly.
            std::snprintf(word, sizeof word, "%04X", unsigned(key_table[i].key));
            text += std::string("| ") + key_table[i].name + " | " + word + " ";
        }
        // Each pair writes only its opening bars; this one closes the line.
        text += "|\n";
    }
    return text;
}

}  // namespace host
