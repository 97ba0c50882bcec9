// The viewer's text entry field: editing keys, insert mode, its look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "docshow/dialogs.h"
#include "docshow/pc/console.h"
#include "docshow/view.h"

namespace {

using namespace dialog_test;

// Key script of the table: characters stand for themselves, '\n' is Enter and <X> a named key:
// <L>eft <R>ight <H>ome <E>nd <I>ns <D>el <B>ackspace <T>ab Es<C> <A>lt-] <Y> Shift-F6.
std::vector<machine::KeyWord> script(const std::string& text) {
    // A named key needs its '>' exactly two characters after the '<'; otherwise the '<' is typed
    // as itself. "<L>X" gives two key words, left and 'X'.
    std::vector<machine::KeyWord> out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            out.push_back(keys::enter);
        } else if (text[i] == '<' && i + 2 < text.size() && text[i + 2] == '>') {
            // There is no default case: a letter that names no key adds nothing, yet its three
            // characters are still consumed.
            switch (text[i + 1]) {
                case 'L':
                    out.push_back(keys::left);
                    break;
                case 'R':
                    out.push_back(keys::right);
                    break;
                case 'H':
                    out.push_back(keys::home);
                    break;
                case 'E':
                    out.push_back(keys::end);
                    break;
                case 'I':
                    out.push_back(keys::ins);
                    break;
                case 'D':
                    out.push_back(keys::del);
                    break;
                case 'B':
                    out.push_back(keys::backspace);
                    break;
                case 'T':
                    out.push_back(keys::tab);
                    break;
                case 'C':
                    out.push_back(keys::esc);
                    break;
                case 'A':
                    out.push_back(keys::alt_bracket);
                    break;
                case 'Y':
                    out.push_back(keys::shift_f6);
                    break;
            }
            i += 2;
        } else {
            // Only the character code is set; the scan code byte stays 0. Without the cast to
            // uint8_t, a character above 127 would be sign-extended into the scan code where char
            // is signed.
            out.push_back(machine::KeyWord(uint8_t(text[i])));
        }
    }
    return out;
}

class EditLine : public ::testing::Test {
protected:
    void SetUp() override { boot_viewer_machine(); }
};

// One entry, from its start to Enter or Esc. `result` is the text edit_line returns and
// `confirmed` the entry_confirmed it leaves behind; after Esc the default comes back and the flag
// is false.
struct EditCase {
    const char* name;
    const char* default_text;
    int max_length;
    // The mode at the start of the entry; an <I> in `keys` switches it.
    bool insert;
    const char* keys;
    const char* result;
    bool confirmed;
};

// The cursor starts one past the end of a short default, so <L>X on "abc" gives "abXc". A
// character typed as the first key replaces the default; another first key keeps it, even one that
// changes nothing itself: '~' then 'a' on "x" gives "xa". The cursor stops at max_length, so
// overwriting in a full field stays on the last cell: "abcd" typed into an empty field of 3
// reaches "abc", then 'd' replaces 'c' and leaves "abd". Insert mode refuses the 'd', and likewise
// a character in the middle of a full field.
const EditCase edit_cases[] = {
    {"enter keeps the default", "OUTFILE", 28, true, "\n", "OUTFILE", true},
    {"esc keeps the default", "OUTFILE", 28, true, "<C>", "OUTFILE", false},
    {"first character replaces the default", "OUTFILE", 28, true, "a\n", "a", true},
    {"first blank replaces the default", "OUTFILE", 28, true, " \n", " ", true},
    {"right first then typing appends", "OUTFILE", 28, true, "<R>a\n", "OUTFILEa", true},
    {"home first then typing inserts", "OUTFILE", 28, true, "<H>a\n", "aOUTFILE", true},
    {"home first then typing overwrites", "OUTFILE", 28, false, "<H>a\n", "aUTFILE", true},
    {"esc after changes gives the default", "OUTFILE", 28, true, "ab<B>c<C>", "OUTFILE", false},
    {"tilde is not accepted", "x", 28, true, "~a~\n", "xa", true},
    {"tilde first does not replace", "OUTFILE", 28, true, "~\n", "OUTFILE", true},
    {"control key first does not replace", "ab", 28, true, "<T>c\n", "abc", true},
    {"insert mode at maximum ignores more", "abcde", 5, true, "<E>x\n", "abcde", true},
    {"insert mode in the middle of a full field", "abcde", 5, true, "<H>x\n", "abcde", true},
    {"typing stops at the maximum in insert mode", "", 3, true, "abcd\n", "abc", true},
    {"overwrite at maximum replaces the last", "abcde", 5, false, "<E>xy\n", "abcdy", true},
    {"typing at the maximum in overwrite mode", "", 3, false, "abcd\n", "abd", true},
    {"overwrite past the end grows the text", "ab", 5, false, "<E>c\n", "abc", true},
    {"backspace removes before the cursor", "abc", 28, true, "<B>\n", "ab", true},
    {"backspace at the first column does nothing", "abc", 28, true, "<H><B>\n", "abc", true},
    {"backspace in the middle", "abcd", 28, true, "<L><B>\n", "abd", true},
    {"del removes under the cursor", "abc", 28, true, "<H><D>\n", "bc", true},
    {"del after the end does nothing", "abc", 28, true, "<D>\n", "abc", true},
    {"left then insert", "abc", 28, true, "<L>X\n", "abXc", true},
    {"left stops at the first column", "abc", 28, true, "<H><L>a\n", "aabc", true},
    {"right stops at the maximum", "abcde", 5, false, "<H><R><R><R><R><R><R>x\n", "abcdx", true},
    {"right stops one past the end", "ab", 28, false, "<H><R><R><R>x\n", "abx", true},
    {"end on a short text goes past it", "ab", 5, true, "<H><E>c\n", "abc", true},
    {"end on a full text goes to its last", "abcde", 5, false, "<H><E>x\n", "abcdx", true},
    {"ins switches to overwrite", "abc", 28, true, "<H><I>X\n", "Xbc", true},
    {"ins twice is insert again", "abc", 28, true, "<H><I><I>X\n", "Xabc", true},
    {"empty text confirmed", "", 28, true, "\n", "", true},
    {"everything deleted", "ab", 28, true, "<B><B>\n", "", true},
    {"scan code 27 does not end the entry", "ab", 28, true, "<A>c\n", "abc", true},
};

TEST_F(EditLine, KeySequences) {
    for (const EditCase& c : edit_cases) {
        // Empties the key queue, so keys left by a failed row cannot spill into the next one.
        boot_viewer_machine();
        // Set for each row, because the mode outlives an entry and some rows switch it.
        docshow::insert_mode = c.insert;
        queue_keys(script(c.keys));
        const std::string text = docshow::edit_line(7, 25, c.default_text, c.max_length);
        EXPECT_EQ(text, c.result) << c.name;
        EXPECT_EQ(docshow::entry_confirmed, c.confirmed) << c.name;
        // If Alt-] ended the entry as Esc does, "<A>c\n" would leave two keys here. An entry that
        // runs on past its script is given Esc by feed_key instead, which shows as a false
        // entry_confirmed in the rows that expect Enter.
        EXPECT_EQ(keys_left(), 0u) << c.name << ": the entry ended before its last key";
    }
}

TEST_F(EditLine, FieldIsDrawnPaddedInWhiteOnBlue) {
    docshow::insert_mode = true;
    queue_keys(script("<H><D>\n"));
    // The field covers columns 7 to 11, so column 12 is the first cell behind it. Its attribute is
    // read before the entry, to be compared afterwards.
    const uint8_t behind = screen_attrs(12, 25, 1)[0];
    const std::string text = docshow::edit_line(7, 25, "abc", 5);
    EXPECT_EQ(text, "bc");
    // The field stays on the screen after the entry; the cell behind it is not touched.
    EXPECT_EQ(screen_text(7, 25, 5), "bc   ");
    // Five cells of the field, blanks included, and the one behind it.
    EXPECT_EQ(screen_attrs(7, 25, 6), (std::vector<uint8_t>{0x1F, 0x1F, 0x1F, 0x1F, 0x1F, behind}));
    EXPECT_EQ(docshow::console_column(), 7) << "the cursor stays on the first cell after Home, Del";
}

TEST_F(EditLine, LeavesTheTextColourAsAttribute) {
    // A value other than the field's 0x1F, so that the check can tell the text colour from an
    // attribute left over from drawing the field.
    docshow::colours.text_colour = 0x2A;
    queue_keys(script("x\n"));
    docshow::edit_line(7, 25, "", 28);
    EXPECT_EQ(docshow::console_attr(), 0x2A);
}

TEST_F(EditLine, InsertModeIsKeptForTheNextEntry) {
    docshow::insert_mode = true;
    queue_keys(script("<I>\n"));
    docshow::edit_line(7, 25, "", 28);
    // The <I> switched the mode off, and leaving the entry did not restore it.
    EXPECT_FALSE(docshow::insert_mode);
}

}  // namespace
