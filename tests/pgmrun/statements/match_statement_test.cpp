// M: in its text form, on a data segment of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {
namespace {

// Checks what match_statement() leaves behind for an answer and a pattern: the match flag, the
// three specials and the request to skip to the next M:. The fixture puts the global data segment
// on a zeroed block of its own, and run() lays out answer and line there before making the call.
// It does not reset the specials, so a table row starts with those of the row before. Two tests
// fill the buffers by hand, because run() takes C strings and cannot carry text behind a NUL.
struct MatchCase {
    const char* answer;
    const char* operand;  // as it stands in the line after "M:"
    // Lets one slip pass: "the" accepts "teh" (two letters swapped) and "tha" (one wrong), "cats"
    // accepts "cat" (one missing), but "txx" has two wrong letters and fails.
    bool s_flag;
    bool j_flag;
    bool flag;
    // Compared with position, length and alternative. Position and alternative count from 1; all
    // three are 0 when the pattern is not found, which under ^ goes with a true flag.
    uint16_t m, l, n;
    bool skip;
};

class MatchStatement : public ::testing::Test {
protected:
    std::vector<uint8_t> segment = std::vector<uint8_t>(0x10000, 0);
    DataSegment saved{};
    StatementModifiers modifiers{};

    void SetUp() override {
        saved = data_segment;
        data_segment.base = segment.data();
        conditions = ConditionState{};
        modifiers = StatementModifiers{};
        match_result = MatchResult{};
    }
    // Without this the global base would go on pointing into a vector that dies with the fixture.
    void TearDown() override { data_segment = saved; }

    // The answer as A: leaves it (zeros behind the text), the operand at the scan pointer.
    void run(const char* answer, const char* operand, bool s_flag = false, bool j_flag = false) {
        // The matcher can read past the NUL, so the tail of a longer earlier answer, such as
        // "concatenate" before "cat", must not stay behind the text.
        std::memset(near_ptr(layout::answer_buffer), 0, layout::answer_buffer_size);
        std::memcpy(near_ptr(layout::answer_buffer), answer, std::strlen(answer));
        std::memset(near_ptr(layout::line_buffer), 0, layout::line_buffer_size);
        std::string line = std::string("M:") + operand;
        std::memcpy(near_ptr(layout::line_buffer), line.data(), line.size());
        scan = layout::line_buffer + 2;
        modifiers.s_flag = s_flag;
        modifiers.j_flag = j_flag;
        conditions.skip_to_match = false;
        match_statement(Statement{.letter = 'm', .modifiers = modifiers, .operand = scan});
    }
};

TEST_F(MatchStatement, EmptyOperandTestsForAnEmptyAnswerAndLeavesTheSpecialsAlone) {
    // Marker values, so that a write to the specials shows. Blanks alone count as an empty
    // operand, and a failed empty test with j asks for no skip, unlike a failed pattern in the
    // table.
    match_result = MatchResult{7, 8, 9};
    run("", "   ");
    EXPECT_TRUE(conditions.match_flag);
    run("x", "", false, true);
    EXPECT_FALSE(conditions.match_flag);
    EXPECT_FALSE(conditions.skip_to_match);
    EXPECT_EQ(match_result.position, 7);
    EXPECT_EQ(match_result.length, 8);
    EXPECT_EQ(match_result.alternative, 9);
}

TEST_F(MatchStatement, TrailingBlanksOfTheLineAreRemovedInTheLineBuffer) {
    run("a cat", "cat   ");
    EXPECT_TRUE(conditions.match_flag);
    // The line is "M:cat   ": the word stands at offsets 2 to 4, so offset 5 held the first
    // trailing blank.
    EXPECT_EQ(near_byte(layout::line_buffer + 5), 0);
}

TEST_F(MatchStatement, MatcherReadsOnPastTheEndOfTheText) {
    // A text shorter than what was there before: the bytes after its NUL are not zero.
    std::memset(near_ptr(layout::answer_buffer), 0, layout::answer_buffer_size);
    // The % takes the NUL at offset 2 as its one character, and "cd" then matches at offsets 3 and
    // 4.
    std::memcpy(near_ptr(layout::answer_buffer), "ab\0cd", 5);
    std::memcpy(near_ptr(layout::line_buffer), "M:ab%cd\0", 8);
    scan = layout::line_buffer + 2;
    match_statement(Statement{.letter = 'm', .modifiers = modifiers, .operand = scan});
    EXPECT_TRUE(conditions.match_flag);  // the cursor read on past the NUL into "cd"
}

TEST_F(MatchStatement, SearchForAnElementStopsAtTheEndOfTheText) {
    // The element is behind the NUL: only a try that has started before it reads on.
    for (bool s_flag : {false, true}) {
        std::memset(near_ptr(layout::answer_buffer), 0, layout::answer_buffer_size);
        // "cat" begins at offset 3, behind the NUL, so no try starts there; those within "ab" fail
        // even with the slip that s allows.
        std::memcpy(near_ptr(layout::answer_buffer), "ab\0cat", 6);
        std::memcpy(near_ptr(layout::line_buffer), "M:cat\0", 6);
        scan = layout::line_buffer + 2;
        modifiers.s_flag = s_flag;
        match_statement(Statement{.letter = 'm', .modifiers = modifiers, .operand = scan});
        EXPECT_FALSE(conditions.match_flag) << (s_flag ? "s" : "");
    }
}

// In "a cat" the pattern %cat% runs from the blank at 2 to the NUL at 6, hence length 5. In "cat"
// the first % matches the start of the text without using a character, hence 1 and 4. Blanks
// belong to their alternative: "cat! dog" finds " dog" at 2 with length 4.
TEST_F(MatchStatement, Table) {
    const MatchCase cases[] = {
        // answer, operand, s, j, flag, %m, %l, %n, skip
        {"the big cat", "cat", false, false, true, 9, 3, 1, false},
        {"concatenate", "%cat%", false, false, false, 0, 0, 0, false},
        {"concatenate", "cat", false, false, true, 4, 3, 1, false},
        {"cat", "%cat%", false, false, true, 1, 4, 1, false},
        {"a cat", "%cat%", false, false, true, 2, 5, 1, false},
        {"a dog", "cat!dog", false, false, true, 3, 3, 2, false},
        {"a dog", "cat! dog", false, false, true, 2, 4, 2, false},
        {"adog", "cat! dog", false, false, false, 0, 0, 0, false},
        {"dog and cat", "cat&dog", false, false, false, 0, 0, 0, false},
        {"dog and cat", "cat@dog", false, false, true, 1, 11, 1, false},
        {"cat and dog", "cat&dog", false, false, true, 1, 11, 1, false},
        {"teh", "the", false, false, false, 0, 0, 0, false},
        {"teh", "the", true, false, true, 1, 3, 1, false},
        {"tha", "the", true, false, true, 1, 3, 1, false},
        {"txx", "the", true, false, false, 0, 0, 0, false},
        {"cat", "c*t", false, false, true, 1, 3, 1, false},
        {"cat", "cats", false, false, false, 0, 0, 0, false},
        {"cat", "cats", true, false, true, 1, 4, 1, false},
        {"", "*", false, false, false, 0, 0, 0, false},
        {"dog", "^cat", false, false, true, 0, 0, 0, false},
        {"dog", "^cat", false, true, true, 0, 0, 0, false},
        {"cat", "^cat", false, false, false, 1, 3, 1, false},
        {"cat", "^cat", false, true, false, 1, 3, 1, true},
        {"dog", "cat", false, true, false, 0, 0, 0, true},
        {"cat", "cat", false, true, true, 1, 3, 1, false},
        {"cat", "cat&", false, false, false, 0, 0, 0, false},
        {"x", "&", false, false, true, 1, 0, 1, false},
        {"dog", "cat!", false, false, true, 1, 0, 2, false},
        {"Cat", "cat", false, false, false, 0, 0, 0, false},
        {"yes", "no!nope!yes", false, false, true, 1, 3, 3, false},
        {"the cat sat", "sat@the&cat", false, false, true, 1, 11, 1, false},
        {"a b", "a%b", false, false, true, 1, 3, 1, false},
        {"ab", "a%b", false, false, false, 0, 0, 0, false},
        {"bat", "%at", false, false, false, 0, 0, 0, false},
        {"at", "%at", false, false, true, 1, 2, 1, false},
        {"the", "teh", true, false, true, 1, 3, 1, false},
        {"abcd", "acbd", true, false, true, 1, 4, 1, false},
        {"abcd", "badc", true, false, false, 0, 0, 0, false},
    };
    for (const MatchCase& c : cases) {
        // A failed search must clear the specials itself: the second row expects zeros although
        // the first has just left 9, 3 and 1.
        run(c.answer, c.operand, c.s_flag, c.j_flag);
        std::string row = std::string("answer '") + c.answer + "' pattern '" + c.operand + "'" +
                          (c.s_flag ? " s" : "") + (c.j_flag ? " j" : "");
        EXPECT_EQ(conditions.match_flag, c.flag) << row;
        EXPECT_EQ(match_result.position, c.m) << row << " (%m)";
        EXPECT_EQ(match_result.length, c.l) << row << " (%l)";
        EXPECT_EQ(match_result.alternative, c.n) << row << " (%n)";
        EXPECT_EQ(conditions.skip_to_match, c.skip) << row << " (skip to the next M:)";
    }
}

}  // namespace
}  // namespace pgmrun
