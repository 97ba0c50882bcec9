// The viewer's find and find-again, and where the page is placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/find.h"
#include "docshow/view.h"
#include "machine/hardware/clock.h"

namespace {

using namespace dialog_test;

// Makes `body` (no flag letter, so position p is body[p - 1]) the viewer's document.
void load_body(const std::string& body) {
    load_document(body);
}

// `expected` needs one element for each character of `keys`, since the test indexes both with the
// same counter and checks no bounds.
struct FindCase {
    const char* name;
    std::string body;
    const char* find;
    const char* keys;                // 'F' (the prompt confirmed with Enter) or 'R'
    std::vector<uint16_t> expected;  // last_found_pos after each key; 0: "NOT FOUND" shown
};

// A position is that of the match's last byte, counted from 1 over the raw body with style bytes
// and markers included: "setup" in "x SetUp and SETUP" ends at 7 and 17, and "ab" in "xa\006b" at
// 4. The digits after a \017 are passed over, so in "a\0177b" the match of "ab" ends at 4. After a
// mismatch the search goes on behind the breaking byte: in "aaab" the third 'a' breaks "aab", and
// the 'b' alone starts nothing.
const FindCase find_cases[] = {
    {"letters a..z ignore case", "x SetUp and SETUP\r", "setup", "FR", {7, 17}},
    {"F always finds the first", "setup setup setup\r", "setup", "FFF", {5, 5, 5}},
    {"R walks on, then NOT FOUND twice", "ab ab\rab\r", "ab", "FRRRR", {2, 5, 8, 0, 0}},
    {"match at the first byte of the body", "abc\r", "a", "F", {1}},
    {"match through a style byte", "xa\006b\r", "ab", "F", {4}},
    {"style byte inside the find range", "a\003\004b\r", "ab", "F", {4}},
    {"no match across a line end", "xa\rb\r", "ab", "F", {0}},
    {"the breaking byte is not retried", "aaab\r", "aab", "F", {0}},
    {"a later full match after a broken one", "aaab aab\r", "aab", "F", {8}},
    {"target digits are never found",
     "1\006\017"
     "12 go\r",
     "12",
     "F",
     {0}},
    {"shown digits are found",
     "1\017"
     "12 go\rsee 12\r",
     "12",
     "F",
     {14}},
    {"digits of a marker right behind another are never found",
     "A\017"
     "2\017"
     "3B end\rx 3 y\r",
     "3",
     "FR",
     {14, 0}},
    {"a match runs over a marker",
     "a\017"
     "7b\r",
     "ab",
     "F",
     {4}},
    {"other bytes are compared exactly", "{x}\r", "[x]", "F", {0}},
    {"braces match themselves", "{x}\r", "{X}", "F", {3}},
    {"marker and digits at the end of the text",
     "ab\r\017"
     "12",
     "2",
     "F",
     {0}},
    {"last byte of an unterminated text", "xyz", "z", "F", {3}},
};

class Find : public ::testing::Test {
protected:
    void SetUp() override { boot_viewer_machine(); }
};

TEST_F(Find, SearchTable) {
    for (const FindCase& c : find_cases) {
        boot_viewer_machine();
        load_body(c.body);
        // Becomes the prompt's default, which the Enter queued for 'F' confirms unchanged.
        docshow::find_text_buffer = c.find;
        docshow::last_found_pos = 0;
        docshow::entry_confirmed = true;
        uint16_t previous = 0;
        for (size_t i = 0; c.keys[i] != 0; i++) {
            // Only 'F' opens the prompt; 'R' repeats the search without taking a key.
            if (c.keys[i] == 'F') queue_keys({keys::enter});
            const uint64_t before_ms = machine::clock_now_ms();
            docshow::find_text(uint8_t(c.keys[i]));
            // Being given a key does not move the virtual clock, so 2000 ms gone by means that a
            // message was shown.
            const bool message_shown = machine::clock_now_ms() - before_ms >= 2000;
            const uint16_t want = c.expected[i];
            if (want == 0) {
                EXPECT_TRUE(message_shown) << c.name << ", key " << i;
                // A failed search keeps the last match: in the "FRRRR" row both misses leave the
                // position at 8.
                EXPECT_EQ(docshow::last_found_pos, previous) << c.name << ", key " << i;
            } else {
                EXPECT_FALSE(message_shown) << c.name << ", key " << i;
                EXPECT_EQ(docshow::last_found_pos, want) << c.name << ", key " << i;
                previous = want;
            }
        }
    }
}

TEST_F(Find, EscInThePromptKeepsTheTextAndSearchesNothing) {
    load_body("abc abc\r");
    docshow::find_text_buffer = "abc";
    docshow::entry_confirmed = true;
    queue_keys({keys::enter});
    docshow::find_text('F');
    ASSERT_EQ(docshow::last_found_pos, 3u);
    // The 'x' replaces the default in the field, and Esc then discards it.
    queue_keys({uint8_t('x'), keys::esc});
    docshow::find_text('F');
    EXPECT_EQ(docshow::find_text_buffer, "abc");
    EXPECT_FALSE(docshow::entry_confirmed);
    docshow::find_text('R');
    // The second "abc" ends at 7, so a search that did run would have moved the position there.
    EXPECT_EQ(docshow::last_found_pos, 3u) << "R searches nothing until an entry is confirmed";
}

TEST_F(Find, EmptyTextSearchesNothing) {
    load_body("abc\r");
    docshow::find_text_buffer.clear();
    docshow::last_found_pos = 0;
    queue_keys({keys::enter});
    const uint64_t before_ms = machine::clock_now_ms();
    docshow::find_text('F');
    // A NOT FOUND message would have moved the clock by two seconds.
    EXPECT_EQ(machine::clock_now_ms(), before_ms) << "no message";
    EXPECT_EQ(docshow::last_found_pos, 0u);
}

TEST_F(Find, PageIsPlacedWithTheMatchOnRowTwelve) {
    std::string body;
    for (int i = 1; i <= 60; i++)
        body += "line " + std::to_string(i) + "\r";
    load_body(body);
    struct Placement {
        const char* find;
        uint16_t bottom_line;
    };
    // Line 5 gives the first page; line 40 the page from line 30; line 60 leaves blank rows.
    const Placement placements[] = {{"line 5", 23}, {"line 40", 52}, {"line 60", 72}};
    for (const Placement& p : placements) {
        docshow::find_text_buffer = p.find;
        docshow::entry_confirmed = true;
        queue_keys({keys::enter});
        docshow::find_text('F');
        EXPECT_EQ(docshow::view.bottom_line, p.bottom_line) << p.find;
    }
}

}  // namespace
