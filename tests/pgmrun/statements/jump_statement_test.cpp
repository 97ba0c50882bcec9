// J:, U: and E: on their own: the jump targets, the start of a forward search and the frames.
#include <string>

#include "tests/pgmrun/label_fixture.h"

namespace pgmrun {
namespace {

// Runs the J:, U: and E: handlers directly on a line placed at offset 500, then checks where the
// program would go on and what state is left for a later search or return. SetUp gives each
// possible target an offset of its own: 100 last accept, 200 last problem, 300 star line, 400 the
// label lab, 600 the scan limit. The value in next_line_offset therefore tells which rule chose
// it. U: saves a frame that E: takes back, so the tests of E: with an operand or in a row first
// run U:.
class JumpTest : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        read_line(400, "*lab");
        jumps.scan_limit = 600;
        jumps.last_accept_line = 100;
        jumps.last_problem_line = 200;
        jumps.star_line = 300;
    }

    static constexpr uint16_t line_after = 0xFFFF;  // in a table: the line after the jump
    // The two bytes of "J:", the operand and one byte of line end follow offset 500, so "lab"
    // gives 500 + 2 + 3 + 1 = 506.
    static uint16_t after(const std::string& operand) { return uint16_t(503 + operand.size()); }

    // Runs `statement` with the operand of the line "J:..." at offset 500.
    void run(StatementHandler handler, const std::string& operand) {
        put_line(500, "J:" + operand);
        // Handlers expect scan at the operand, two bytes past the start of the line.
        scan = uint16_t(scan + 2);
        handler(Statement{.letter = 'j', .operand = scan});
    }
};

TEST_F(JumpTest, Targets) {
    struct Row {
        const char* operand;
        uint16_t next_line;
        uint8_t search_mode;
        bool skip_to_problem;
        bool skip_to_match;
        bool error;
    };
    const Row rows[] = {
        {"lab", 400, 0, false, false, false},       {"LAB", 400, 0, false, false, false},
        {"*lab", 400, 0, false, false, false},      {"*", 300, 0, false, false, false},
        {"* lab", 300, 0, false, false, false},     {"@a", 100, 0, false, false, false},
        {"@A", 100, 0, false, false, false},        {"@-", 200, 0, false, false, false},
        {"@p", line_after, 0, true, false, false},  {"@M", line_after, 0, false, true, false},
        {"@x", line_after, 0, false, false, false}, {"!", line_after, 0, false, false, true},
        {"", line_after, 0, false, false, true},
    };
    for (const Row& row : rows) {
        conditions = ConditionState{};
        // Both flags start out set, so the @ rows also show the clearing: @p keeps only
        // skip_to_problem, @M only skip_to_match, and the other @ operands leave neither, even the
        // unknown @x.
        conditions.skip_to_problem = conditions.skip_to_match = true;
        // Set beforehand to show that a jump settled at once clears it, even one that ends in an
        // error.
        jumps.use_pending = true;
        run(jump_statement, row.operand);
        const uint16_t next = row.next_line == line_after ? after(row.operand) : row.next_line;
        EXPECT_EQ(program.next_line_offset, next) << row.operand;
        EXPECT_EQ(jumps.search_mode, row.search_mode) << row.operand;
        EXPECT_EQ(conditions.error_flag, row.error) << row.operand;
        EXPECT_FALSE(jumps.use_pending) << row.operand;
        if (row.operand[0] == '@') {
            EXPECT_EQ(conditions.skip_to_problem, row.skip_to_problem) << row.operand;
            EXPECT_EQ(conditions.skip_to_match, row.skip_to_match) << row.operand;
        }
    }
}

TEST_F(JumpTest, ByOffset) {
    struct Row {
        const char* operand;
        uint16_t next_line;
        uint8_t search_mode;
        uint16_t jump_target;
    };
    const Row rows[] = {
        {"#20", 20, 0, 20},
        {"#(2*10)", 20, 0, 20},
        {"#500", 500, 0, 500},  // the line of the jump itself
        {"#501", line_after, 2, 501},
        {"#", line_after, 2, 55537},  // nothing readable is -9999
    };
    for (const Row& row : rows) {
        // Reset for each row, because a row that starts a search leaves mode 2 behind.
        jumps.search_mode = 0;
        run(jump_statement, row.operand);
        const uint16_t next = row.next_line == line_after ? after(row.operand) : row.next_line;
        EXPECT_EQ(program.next_line_offset, next) << row.operand;
        EXPECT_EQ(jumps.search_mode, row.search_mode) << row.operand;
        EXPECT_EQ(jumps.jump_target, row.jump_target) << row.operand;
        if (row.search_mode == 2) {
            EXPECT_EQ(jumps.resume_offset, next) << row.operand;
            EXPECT_EQ(wanted_label(), "") << row.operand;
        }
    }
}

TEST_F(JumpTest, UnknownLabelStartsForwardSearch) {
    struct Row {
        const char* operand;
        const char* wanted;
        const char* entry;
    };
    // The label is lowered in case and cut at 8 characters, and what follows becomes the entry,
    // cut at 10: "abcdefghij" splits into "abcdefgh" and "ij".
    const Row rows[] = {
        {"far", "far", ""},
        {"Far , entry rest", "far", "entry rest"},
        {"far part2", "far", "part2"},
        {"far,abcdefghijklm", "far", "abcdefghij"},
        {"abcdefghij", "abcdefgh", "ij"},
    };
    for (const Row& row : rows) {
        jumps.use_pending = true;
        run(jump_statement, row.operand);
        EXPECT_EQ(jumps.search_mode, 1) << row.operand;
        EXPECT_EQ(wanted_label(), row.wanted) << row.operand;
        EXPECT_EQ(entry_label(), row.entry) << row.operand;
        EXPECT_EQ(jumps.resume_offset, after(row.operand)) << row.operand;
        // The program goes on at the scan limit, where unread text begins, while resume_offset
        // keeps the line after the jump.
        EXPECT_EQ(program.next_line_offset, 600) << row.operand;
        EXPECT_TRUE(jumps.use_pending) << row.operand;  // left for the end of the text
    }
}

TEST_F(JumpTest, ThirtyTwoNestedUsesAndTheThirtyThird) {
    for (uint16_t depth = 0; depth < 32; ++depth) {
        // Each level gets a length of its own, so the returns below show that every frame gives
        // back its own value: 1031 first, 1000 last.
        program.program_length = uint16_t(1000 + depth);
        run(use_statement, "lab");
        ASSERT_FALSE(conditions.error_flag) << depth;
        EXPECT_EQ(program.next_line_offset, 400);
        EXPECT_EQ(innermost_return_offset(), 506);
    }
    EXPECT_EQ(use_depth, 32);

    run(use_statement, "lab");
    EXPECT_TRUE(conditions.error_flag);
    EXPECT_EQ(use_depth, 32);
    EXPECT_EQ(program.next_line_offset, 506);  // no jump

    for (uint16_t depth = 32; depth > 0; --depth) {
        // Spoiled before each return; the 100 checked below must come out of the frame.
        jumps.last_accept_line = 7;
        run(end_statement, "");
        EXPECT_EQ(program.next_line_offset, 506);
        EXPECT_EQ(program.program_length, 1000 + depth - 1);
        EXPECT_EQ(jumps.last_accept_line, 100);
    }
    EXPECT_EQ(use_depth, 0);
    EXPECT_EQ(innermost_return_offset(), 0);
}

TEST_F(JumpTest, UseKeepsItsFrameWhenTheOperandIsNoLabel) {
    run(use_statement, "!");
    EXPECT_TRUE(conditions.error_flag);
    // The frame is pushed before the operand is judged, so the error leaves depth 1 and the run
    // continues on the next line.
    EXPECT_EQ(use_depth, 1);
    EXPECT_EQ(program.next_line_offset, after("!"));
}

TEST_F(JumpTest, EndWithOperandReturnsThenJumpsWithoutCompiling) {
    run(use_statement, "lab");
    read_line(700, "*other");
    jumps.use_pending = true;
    // The return comes first and would lead to 506; the jump to the label then overrides it with
    // 700.
    run(end_statement, "other");
    EXPECT_EQ(use_depth, 0);
    EXPECT_EQ(program.next_line_offset, 700);
    EXPECT_FALSE(jumps.use_pending);
    // The operand's text, at 502 behind "J:", must still stand as it was written.
    EXPECT_EQ(program_bytes(502, 5), "other");
}

TEST_F(JumpTest, EndWithEmptyStackEndsTheRun) {
    // EXPECT_EXIT runs the statement in a child process, since it ends the program. With no frame
    // to return to, the operand is not followed, although lab is a known label.
    EXPECT_EXIT(run(end_statement, "lab"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pgmrun
