// Key scripts and the table of key names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/key_names.h"
#include "host/key_script.h"

namespace {

using host::ScriptedKey;

// Checks how script text becomes scripted keys, and the name table behind it, against hand-written
// expectations. Valid scripts go through host::parse_key_script and are compared field by field by
// same_keys, while describe only renders both lists for the failure message. Bad scripts must give
// no keys and an exact error text. The KeyNames tests then hold key_for_char, key_by_name, the
// table of names and the README against each other. No state is shared, so the tests can run in
// any order.
struct ScriptCase {
    const char* script;
    std::vector<ScriptedKey> keys;
};

// The sizes are compared first, so that b[i] in the loop stays in range. timed is compared apart
// from delay_ms because a wait of 0 is not the same as no wait: "{WAIT 0}x" must give a timed key
// with delay 0.
bool same_keys(const std::vector<ScriptedKey>& a, const std::vector<ScriptedKey>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].timed != b[i].timed || a[i].delay_ms != b[i].delay_ms ||
            a[i].ctrl_break != b[i].ctrl_break) {
            return false;
        }
    }
    return true;
}

// Gives each key as its hexadecimal word, with "break" and "@delay" where they apply: {0x3062,
// true, 50} becomes "3062@50 ". std::hex is set again for every key because std::dec stays in
// force on the stream after a timed one.
std::string describe(const std::vector<ScriptedKey>& keys) {
    std::ostringstream out;
    for (const ScriptedKey& key : keys) {
        out << std::hex << key.key;
        if (key.ctrl_break) out << "break";
        if (key.timed) out << "@" << std::dec << key.delay_ms;
        out << " ";
    }
    return out.str();
}

TEST(KeyScript, ScriptsGiveTheirKeyWords) {
    // A key word has the scan code in its high byte and the character in its low byte, so a (1E61)
    // and A (1E41) share 1E. The further fields are timed, the delay in milliseconds and
    // ctrl_break. Waits in a row add up and are used up by the next key: 10 and 20 give x a delay
    // of 30, and F1 after it is untimed. A wait at the end gives no key. "{{" types one brace, a
    // lone "}" stands for itself, and "\r\n" is a single Enter.
    const ScriptCase cases[] = {
        {"", {}},
        {"aA1 ", {{0x1E61}, {0x1E41}, {0x0231}, {0x3920}}},
        {"x\ny", {{0x2D78}, {0x1C0D}, {0x1579}}},
        {"a\r\nb", {{0x1E61}, {0x1C0D}, {0x3062}}},
        {"{Enter}{Esc}{Tab}{Bksp}{Shift-Tab}", {{0x1C0D}, {0x011B}, {0x0F09}, {0x0E08}, {0x0F00}}},
        {"{Up}{Down}{Left}{Right}", {{0x4800}, {0x5000}, {0x4B00}, {0x4D00}}},
        {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
         {{0x4700}, {0x4F00}, {0x4900}, {0x5100}, {0x5200}, {0x5300}}},
        {"{F1}{F10}{Shift-F1}{Shift-F10}", {{0x3B00}, {0x4400}, {0x5400}, {0x5D00}}},
        {"{Ctrl-F1}{Ctrl-F10}{Alt-F1}{Alt-F10}", {{0x5E00}, {0x6700}, {0x6800}, {0x7100}}},
        {"{Alt-A}{Alt-Z}{Alt-X}{Alt-1}{Alt-9}{Alt-0}",
         {{0x1E00}, {0x2C00}, {0x2D00}, {0x7800}, {0x8000}, {0x8100}}},
        {"{Ctrl-A}{Ctrl-C}{Ctrl-Z}", {{0x1E01}, {0x2E03}, {0x2C1A}}},
        {"{Ctrl-PgUp}{Ctrl-PgDn}{Ctrl-Home}{Ctrl-End}{Ctrl-Left}{Ctrl-Right}",
         {{0x8400}, {0x7600}, {0x7700}, {0x7500}, {0x7300}, {0x7400}}},
        {"{ctrl-pgup}{ENTER}{alt-x}", {{0x8400}, {0x1C0D}, {0x2D00}}},
        {"{0x2E03}{0x0}{0xffff}", {{0x2E03}, {0x0000}, {0xFFFF}}},
        {"{{}{{", {{0x1A7B}, {0x1B7D}, {0x1A7B}}},
        {"a}b", {{0x1E61}, {0x1B7D}, {0x3062}}},
        {"a{wait 50}b", {{0x1E61}, {0x3062, true, 50}}},
        {"{wait 10}{wait 20}x{F1}", {{0x2D78, true, 30}, {0x3B00}}},
        {"{WAIT 0}x", {{0x2D78, true, 0}}},
        {"a{wait 100}", {{0x1E61}}},
        {"{Ctrl-Break}{wait 5}{ctrl-break}", {{0, false, 0, true}, {0, true, 5, true}}},
        // Characters beyond ASCII are typed as their code page 437 codes.
        {"\xC3\xA9\xE2\x95\x94", {{0x0082}, {0x00C9}}},
    };
    for (const ScriptCase& c : cases) {
        std::string error;
        auto keys = host::parse_key_script(c.script, error);
        // Must be an ASSERT: the next check dereferences keys, which is empty after a parse error.
        ASSERT_TRUE(keys.has_value()) << "script \"" << c.script << "\": " << error;
        EXPECT_TRUE(same_keys(*keys, c.keys)) << "script \"" << c.script << "\" gave "
                                              << describe(*keys) << ", wanted " << describe(c.keys);
    }
}

TEST(KeyScript, ErrorsNameTheirPosition) {
    // Lines and columns count from 1, the column starts again after a newline, and a bad name is
    // reported at its opening brace: in "ab{Foo}" that is column 3. 86400001 is one millisecond
    // more than a day, and 0x10000 is one more than a 16-bit key word holds. "\xC3" is a lead byte
    // without its continuation, while the last script is well-formed UTF-8 for a character that
    // code page 437 lacks.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"ab{Foo}", "key script, line 1, column 3: unknown key {Foo}"},
        {"a\nbc{F11x}", "key script, line 2, column 3: unknown key {F11x}"},
        {"abc{Enter", "key script, line 1, column 4: missing } after {"},
        {"{}", "key script, line 1, column 1: unknown key {}"},
        {"x{wait}", "key script, line 1, column 2: unknown key {wait}"},
        {"x{wait 1s}", "key script, line 1, column 2: bad wait time {wait 1s}"},
        {"x{wait -5}", "key script, line 1, column 2: bad wait time {wait -5}"},
        {"{wait 86400001}", "key script, line 1, column 1: bad wait time {wait 86400001}"},
        {"{0x10000}", "key script, line 1, column 1: bad key word {0x10000}"},
        {"{0xZZ}", "key script, line 1, column 1: bad key word {0xZZ}"},
        {"ok\xC3", "key script, line 1, column 3: bad UTF-8"},
        {"\xE2\x82\xAC", "key script, line 1, column 1: no code page 437 character for this one"},
    };
    for (const auto& c : cases) {
        std::string error;
        // One error rejects the whole script: the a and b before {Foo} are not handed back either.
        EXPECT_FALSE(host::parse_key_script(c.script, error).has_value()) << c.script;
        EXPECT_EQ(error, c.message) << "script \"" << c.script << "\"";
    }
}

TEST(KeyNames, CharactersGetUsKeyboardScanCodes) {
    // Characters on the same key share the scan code, as 1 (0231) and ! (0221) do. Control codes
    // 01h and 1Ah give the words of Ctrl-A and Ctrl-Z, and codes from 80h up, which have no key of
    // their own, get scan code 0.
    const struct {
        uint8_t ch;
        machine::KeyWord key;
    } cases[] = {
        {'a', 0x1E61},  {'A', 0x1E41},  {'z', 0x2C7A},  {'1', 0x0231},  {'!', 0x0221},
        {'0', 0x0B30},  {')', 0x0B29},  {' ', 0x3920},  {'-', 0x0C2D},  {'_', 0x0C5F},
        {'=', 0x0D3D},  {'+', 0x0D2B},  {'[', 0x1A5B},  {'}', 0x1B7D},  {'\\', 0x2B5C},
        {'|', 0x2B7C},  {';', 0x273B},  {'"', 0x2822},  {'`', 0x2960},  {'~', 0x297E},
        {',', 0x332C},  {'>', 0x343E},  {'/', 0x352F},  {'?', 0x353F},  {'\n', 0x1C0D},
        {'\r', 0x1C0D}, {'\t', 0x0F09}, {0x08, 0x0E08}, {0x1B, 0x011B}, {0x03, 0x2E03},
        {0x01, 0x1E01}, {0x1A, 0x2C1A}, {0x00, 0x0300}, {0x82, 0x0082}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::key_for_char(c.ch), c.key) << "character " << int(c.ch);
    }
}

TEST(KeyNames, TableNamesAreUniqueAndFindTheirKeys) {
    std::set<std::string> seen;
    for (const host::NamedKey& key : host::named_keys()) {
        // Names are compared in lower case because scripts may write them in any case, so two
        // names that differ only in case would clash.
        std::string lower;
        for (const char* p = key.name; *p; ++p)
            lower += char(std::tolower(uint8_t(*p)));
        EXPECT_TRUE(seen.insert(lower).second) << "name twice: " << key.name;
        // The lookup gives an optional. An empty one never equals a key word, so a name that is
        // not found fails here too.
        EXPECT_EQ(host::key_by_name(key.name), key.key) << key.name;
    }
    EXPECT_FALSE(host::key_by_name("Ctrl-").has_value());
    EXPECT_FALSE(host::key_by_name("F0").has_value());
    // Alt with a letter gives that letter's scan code without a character.
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_EQ(host::key_by_name(std::string("Alt-") + c),
                  machine::KeyWord(host::key_for_char(uint8_t(c)) & 0xFF00))
            << c;
        // c - '@' turns A to Z into 1 to 26. For Z the scan code 2C00 combined with 1A gives 2C1A.
        EXPECT_EQ(host::key_by_name(std::string("Ctrl-") + c),
                  machine::KeyWord((host::key_for_char(uint8_t(c)) & 0xFF00) | (c - '@')))
            << c;
    }
}

TEST(KeyNames, ReadmeShowsTheTable) {
    // The three parent_path calls strip the file name, host and tests, which leaves the directory
    // that holds README.md. Moving this test to another depth means changing their number.
    std::filesystem::path readme =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
    std::ifstream file(readme);
    ASSERT_TRUE(file) << readme;
    std::stringstream text;
    text << file.rdbuf();
    // The generated table must appear in the README character for character, so a change to the
    // key names needs the README updated as well. The failure message prints the text to paste in.
    EXPECT_NE(text.str().find(host::key_table_markdown()), std::string::npos)
        << "README.md should hold this table:\n"
        << host::key_table_markdown();
}

}  // namespace
