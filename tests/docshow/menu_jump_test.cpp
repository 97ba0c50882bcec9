// Menu jumps: the target digits behind a marker, the bell and "Invalid line number" when they are
// not a line of the document, and the find text they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "docshow/document.h"
#include "docshow/find.h"
#include "docshow/view.h"
#include "machine/hardware/speaker.h"

namespace {

using namespace dialog_test;

// "#T", an entry "1" with `target` behind its marker on body line 1, then lines 2..30.
std::string document_with_target(const std::string& target) {
    std::string text = "#T\r1\x0f" + target + " entry\r";
    for (int line = 2; line <= 30; ++line)
        text += "line " + std::to_string(line) + "\r";
    return text;
}

bool bell_rang() {
    const std::vector<machine::SpeakerSegment>& segments = machine::speaker_segments();
    return std::any_of(segments.begin(), segments.end(),
                       [](const machine::SpeakerSegment& s) { return s.frequency_hz > 0; });
}

struct JumpCase {
    const char* name;
    std::string target;     // the bytes behind the marker
    int top_line;           // the top line afterwards; 0: refused, the page stays
    std::string find_text;  // what the jump leaves as the find text
};

TEST(MenuJump, TargetDigits) {
    const std::string many_zeros(30, '0');
    const JumpCase cases[] = {
        {"a line of the document", "12", 12, "12"},
        {"the last line", "30", 30, "30"},
        {"leading zeros", "007", 7, "007"},
        {"zero", "0", 0, "0"},
        {"one past the last line", "31", 0, "31"},
        {"a number far beyond the end", "99999999999", 0, "99999999999"},
        {"only 28 digits are read", many_zeros + "5", 0, std::string(28, '0')},
        {"no digits", "", 0, ""},
    };
    for (const JumpCase& c : cases) {
        boot_viewer_machine();
        load_document(document_with_target(c.target));
        docshow::find_text_buffer = "earlier";
        const std::string row2 = screen_text(1, 2, 80);
        take_shown_messages();
        docshow::jump_by_menu_digit('1');
        const std::vector<ShownRow> shown = take_shown_messages();
        EXPECT_EQ(docshow::find_text_buffer, c.find_text) << c.name;
        if (c.top_line > 0) {
            EXPECT_EQ(docshow::view.bottom_line, c.top_line + 22) << c.name;
            const std::string shown_line = "line " + std::to_string(c.top_line) + " ";
            EXPECT_EQ(screen_text(1, 2, int(shown_line.size())), shown_line) << c.name;
            EXPECT_TRUE(shown.empty()) << c.name;
            EXPECT_FALSE(bell_rang()) << c.name;
        } else {
            EXPECT_EQ(docshow::view.bottom_line, 23) << c.name;
            EXPECT_EQ(screen_text(1, 2, 80), row2) << c.name;
            ASSERT_FALSE(shown.empty()) << c.name;
            EXPECT_TRUE(is_message(shown.back(), "Invalid line number")) << c.name;
            EXPECT_TRUE(bell_rang()) << c.name;
        }
    }
}

}  // namespace
