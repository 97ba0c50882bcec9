// C: and D:: assignments to every kind of target, their failures, and the storage D: makes.
#include <string>

#include "machine/dos/arena.h"
#include "pgmrun/pc/near_heap.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Runs C: and D: statements through the fixture's compute and dimension and reads the outcome back
// from the variable records, the value store, %len and the message text. A test builds its
// variables with D: or with a first assignment, runs the statement in question, then prints values
// by joining them with !!, so that one string shows several elements. The records, the near heap
// and the number slots are shared by the statements of a test, so a loop over cases must clear or
// rebuild what an earlier case left. Tests of storage take the free total first and compare it
// after clear_variables, where a block kept too long would show.
class ComputeDimension : public ValuesFixture {
protected:
    // Totals the near heap's free bytes instead of its largest block, so the comparison does not
    // depend on how the free space is split up.
    static uint16_t heap_free() { return near_free_total(data_segment.heap); }
};

TEST_F(ComputeDimension, SeveralAssignmentsWithTheirResets) {
    // The assignments run from left to right and each sees the one before: a is 1, b is 1 + 1 = 2
    // and c is 2 * 2 = 4.
    compute("a = 1; b = a + 1 ;c = b * 2");
    EXPECT_EQ(number_named("a"), 1.0f);
    EXPECT_EQ(number_named("b"), 2.0f);
    EXPECT_EQ(number_named("c"), 4.0f);
    // Each assignment starts again at the first temporary and the start of the scratch.
    EXPECT_EQ(values.temp_base, values.next_number_slot - 1 + limits::temp_gap);
    // The two temporaries counted here belong to c = b * 2 alone; temporaries carried over from
    // the first two assignments would push the count higher.
    EXPECT_EQ(values.temp_number, values.temp_base + 2);
}

TEST_F(ComputeDimension, TextAfterACompleteAssignmentIsIgnored) {
    // The junk ends the whole statement, not just its own assignment: y = 1 after the semicolon is
    // not run, so y has no record and its offset reads as 0.
    compute("x = 5 junk; y = 1");
    EXPECT_EQ(number_named("x"), 5.0f);
    EXPECT_EQ(record_named("y"), 0);
    EXPECT_EQ(message(), "");
}

TEST_F(ComputeDimension, Failures) {
    // Faults on the left of the equals sign, on the right of it, and in a second assignment. A
    // plain number accepts subscript 0 only, which is why x(1) gives a subscript error while x(0
    // gets as far as the lacking parenthesis.
    const struct {
        const char* operand;
        const char* message;
    } cases[] = {
        {"= 5", "variable error   "},        {"5 = x", "variable error   "},
        {"x 5", "syntax error     "},        {"x =", "syntax error     "},
        {"x = )", "syntax error     "},      {"x == 1", "syntax error     "},
        {"x(1) = 2", "subscript error  "},   {"x(0", "parenthesis error"},
        {"a = 1; = 2", "variable error   "},
    };
    for (const auto& c : cases) {
        compute(c.operand);
        EXPECT_EQ(message(), c.message) << c.operand;
        EXPECT_TRUE(conditions.error_flag) << c.operand;
        // The mode must be off after a fault at any point, including one raised while the target
        // itself was being read, as in x(0.
        EXPECT_FALSE(values.assign_target_mode) << c.operand;
    }
    EXPECT_EQ(number_named("a"), 1.0f);  // the completed assignment stays done
}

TEST_F(ComputeDimension, NumberTargets) {
    dimension("v(2)");
    compute("v(0) = 9; v(1) = 8; v(2) = 7; x(0) = 4");
    // An array named without a subscript means its element 0, so v(0) goes from 9 to 1 and the
    // others stay. The joined text is then 1, 8, 7 and the 4 stored through x(0).
    compute("v = 1");
    EXPECT_EQ(value_of("v(0) !! v(1) !! v(2) !! x"), "1874");
    // D: names the highest subscript, so v(2) has elements 0 to 2 and 3 is the first one refused.
    compute("v(3) = 1");
    EXPECT_EQ(message(), "subscript error  ");
    // Text is converted by its leading digits: "12abc" stores 12 without an error. Text with no
    // leading number still stores 0, but raises the error flag.
    compute("n = \"12abc\"");
    EXPECT_EQ(number_named("n"), 12.0f);
    EXPECT_FALSE(conditions.error_flag);
    compute("n = \"abc\"");
    EXPECT_EQ(number_named("n"), 0.0f);
    EXPECT_TRUE(conditions.error_flag);
}

TEST_F(ComputeDimension, StringTargets) {
    dimension("s$(5)");
    // The length is that of the text as stored, after the cut to the capacity of 5: eight letters
    // count as 5, and 1/3 ends as "0.333". In the last row the string is its own source, and three
    // characters from position 2 of "hello" are "ell".
    const struct {
        const char* operand;
        const char* text;
        int16_t length;  // %len after it
    } cases[] = {
        {"s$ = \"abcdefgh\"", "abcde", 5},
        {"s$ = 3.5", "3.5", 3},
        {"s$ = \"\"", "", 0},
        {"s$ = \"xy\" !! \"z\"", "xyz", 3},
        {"s$ = 1/3", "0.333", 5},
        {"s$ = \"hello\"; s$ = s$(2,3)", "ell", 3},
    };
    for (const auto& c : cases) {
        compute(c.operand);
        EXPECT_EQ(string_named("s$"), c.text) << c.operand;
        EXPECT_EQ(last_length, c.length) << c.operand;
        EXPECT_EQ(value_of("%len"), std::to_string(c.length)) << c.operand;
    }
    compute("k = 1");
    EXPECT_EQ(last_length, 3);  // a numeric assignment leaves it
}

TEST_F(ComputeDimension, SliceTargetsPadWithBlanks) {
    dimension("s$(10)");
    // Positions count from 1. A gap before the slice is filled with blanks, and so is the part of
    // the slice that the text doesn't fill. Capacity 10 cuts the slice: s$(9,5) has room for
    // positions 9 and 10 only, so the length is 2, and s$(11,3) stores nothing yet pads the string
    // to 10. In s$(3,3) = s$ the source overlaps the target; copying in place from the left would
    // give "ababaf", not "ababcf".
    const struct {
        const char* before;
        const char* operand;
        const char* text;
        int16_t length;
    } cases[] = {
        {"ab", "s$(5,2) = \"xy\"", "ab  xy", 2},
        {"ab", "s$(4,3) = \"xyzzy\"", "ab xyz", 3},
        {"ab", "s$(1,1) = \"\"", " b", 1},
        {"abcdef", "s$(2,2) = \"X\"", "aX def", 2},
        {"ab", "s$(9,5) = \"12345\"", "ab      12", 2},
        {"ab", "s$(11,3) = \"q\"", "ab        ", 0},
        {"abcdef", "s$(3,3) = s$", "ababcf", 3},
        {"ab", "s$(3) = 7", "ab7", 1},
    };
    for (const auto& c : cases) {
        // The string is set anew for each row because a slice leaves the characters around it
        // alone.
        compute(std::string("s$ = \"") + c.before + "\"");
        compute(c.operand);
        EXPECT_EQ(string_named("s$"), c.text) << c.operand;
        EXPECT_EQ(last_length, c.length) << c.operand;
    }
    // Read (not as a target), a slice past the end pads nothing.
    compute("s$ = \"ab\"; t = 1");
    EXPECT_EQ(value_of("s$(5,2)"), "");
    EXPECT_EQ(string_named("s$"), "ab");
}

TEST_F(ComputeDimension, DimensionsArraysAndStrings) {
    // Commas, semicolons and blanks before them all separate the items of one statement.
    dimension("a(3), b$(20); c(1)  ;d$(0)");
    EXPECT_EQ(message(), "");
    EXPECT_EQ(record_type(record_named("a")), var_type::array);
    EXPECT_EQ(record_size(record_named("a")), 3);
    EXPECT_EQ(record_type(record_named("b$")), var_type::string);
    EXPECT_EQ(record_size(record_named("b$")), 20);
    EXPECT_EQ(record_type(record_named("c")), var_type::array);
    EXPECT_EQ(record_size(record_named("d$")), 0);
    // The size recorded for a is 3 but there are four elements, 0 to 3, all starting at zero, and
    // b$ starts empty.
    EXPECT_EQ(value_of("a(0) !! a(1) !! a(2) !! a(3) !! \"[\" !! b$ !! \"]\""), "0000[]");
    // Capacity 0 is legal; an assignment to it stores no characters.
    compute("d$ = \"x\"");
    EXPECT_EQ(string_named("d$"), "");
}

TEST_F(ComputeDimension, Limits) {
    // Each limit is tried on both sides. The large negative sizes matter because -30000 read as an
    // unsigned 16-bit number is 35536, which is below 39200 and would pass a check of the upper
    // limit alone.
    const struct {
        const char* operand;
        const char* message;
    } cases[] = {
        {"q(9800)", ""},
        {"q(9801)", "xspace error     "},
        {"q(-1)", "xspace error     "},
        {"t$(39200)", ""},
        {"t$(39201)", "xspace error     "},
        {"t$(-1)", "xspace error     "},
        {"t$(-30000)", "xspace error     "},  // never a capacity of 35536
        {"q(-30000)", "xspace error     "},
        {"t$(70000)", ""},                              // 4464 after the cut to 16 bits
        {"h$(39200), r$(20000)", "xspace error     "},  // the heap has no room left for r$
        {"q 5", "parenthesis error"},
        {"q(5", "parenthesis error"},
        {"q()", "syntax error     "},
        {"5(3)", "variable error   "},
        {"%b(3)", "variable error   "},
        {"%a(3)", "variable error   "},
        {"", "variable error   "},
    };
    for (const auto& c : cases) {
        // Without this, the storage of an accepted row such as t$(39200) would still fill the heap
        // and later rows would fail for lack of room.
        clear_variables();
        dimension(c.operand);
        EXPECT_EQ(message(), c.message) << c.operand;
    }
    // The refused attempts to dimension %a and %b must leave the first two records with the type
    // and value they had.
    EXPECT_EQ(attempt_count(), 0.0f);
    EXPECT_EQ(record_type(record_offset(1)), var_type::number);
    EXPECT_EQ(record_type(record_offset(0)), var_type::string);
    clear_variables();
    dimension("q(9800)");
    EXPECT_EQ(record_type(record_named("q")), var_type::array);
    EXPECT_EQ(record_size(record_named("q")), 9800);
    // The highest subscript of the largest array must be usable, not merely accepted by D:.
    compute("q(9800) = 5");
    EXPECT_EQ(value_of("q(9800)"), "5");
}

TEST_F(ComputeDimension, RedimensioningGivesTheOldBlockBack) {
    uint16_t free_before = heap_free();
    dimension("a(100), s$(200)");
    // Smaller sizes, then the large ones again: each step has to release the block it replaces, or
    // the free total at the end comes out lower.
    dimension("a(5), s$(7)");
    dimension("a$(1)");  // a$ is another variable than a
    dimension("a(100), s$(200)");
    EXPECT_EQ(value_of("a(100) !! \"[\" !! s$ !! \"]\""), "0[]");
    clear_variables();
    EXPECT_EQ(heap_free(), free_before);
    EXPECT_EQ(values.next_variable, limits::first_user_record);
    EXPECT_EQ(values.next_number_slot, 1);
}

TEST_F(ComputeDimension, AFailedRedimensionLeavesAPlainNumberInASlotOfItsOwn) {
    uint16_t free_before = heap_free();
    // The faults strike at different stages: a size out of range, no parenthesis, no size, and a
    // size that was read but never closed. In each the old block of a is already given up.
    const char* failing[] = {"a(-1)", "a(20000)", "a", "a(", "a()", "a(3"};
    for (const char* operand : failing) {
        dimension("a(1000), b(3)");
        // The 42 is a guard: if a = 7 were written into storage that a no longer owns, b(3) could
        // change. The expected "742" is 7 followed by the untouched 42.
        compute("b(3) = 42");
        dimension(operand);
        EXPECT_TRUE(conditions.error_flag) << operand;
        uint16_t a = record_named("a");
        ASSERT_EQ(record_type(a), var_type::number) << operand;
        EXPECT_EQ(number_named("a"), 0.0f) << operand;
        compute("a = 7");
        EXPECT_EQ(value_of("a !! b(3)"), "742") << operand;
        // A slot of the number store, not the block just given back.
        EXPECT_GE(record_value(a), slot_offset(1)) << operand;
        EXPECT_LT(record_value(a), slot_offset(limits::number_slots)) << operand;
    }
    dimension("b(1)");
    clear_variables();
    EXPECT_EQ(heap_free(), free_before);  // nothing was released twice or kept
}

TEST_F(ComputeDimension, AFarBlockHasNoNearValueAndItsDosBlockGoesBack) {
    uint32_t dos_free = machine::free_paragraph_total();
    compute("fb = 1; gb = 2");
    // Two DOS blocks, because each is given back another way: the first by D: on its variable, the
    // second by clear_variables.
    uint16_t segments[2] = {machine::alloc_paragraphs(4), machine::alloc_paragraphs(4)};
    // The record is written directly, so no file has to be loaded to get a far block.
    set_record(record_named("fb"), var_type::far_block, 0, segments[0], 100);
    set_record(record_named("gb"), var_type::far_block, 0, segments[1], 100);
    // As a number a far block counts as 0, so the sum is 1; as text it is empty.
    EXPECT_EQ(value_of("fb + 1"), "1");
    EXPECT_EQ(value_of("\"[\" !! gb !! \"]\""), "[]");
    compute("fb(2) = 5");
    EXPECT_EQ(message(), "subscript error  ");
    compute("fb = 5");
    EXPECT_EQ(message(), "");
    dimension("fb(3)");
    // A size of 0 for the old segment shows that the DOS block was released when the variable
    // became an array.
    EXPECT_EQ(machine::block_size(segments[0]), 0);
    EXPECT_EQ(record_type(record_named("fb")), var_type::array);
    clear_variables();
    EXPECT_EQ(machine::block_size(segments[1]), 0);
    EXPECT_EQ(machine::free_paragraph_total(), dos_free);
}

TEST_F(ComputeDimension, TheXFormStartsTheTextOnAParagraph) {
    modifiers.x_flag = true;
    // Differing capacities let the blocks begin at different distances from a paragraph, so the
    // alignment can't come out right by one lucky start.
    for (const char* name : {"x1$(5)", "x2$(7)", "x3$(3)"}) {
        dimension(name);
        EXPECT_EQ(message(), "");
    }
    for (const char* name : {"x1$", "x2$", "x3$"}) {
        uint16_t r = record_named(name);
        EXPECT_EQ((data_segment.segment * 16u + record_data(r)) % 16, 0u) << name;
        // The text may begin after the start of its block. The record keeps both offsets, since
        // the block has to be released by its own start.
        EXPECT_GE(record_data(r), record_value(r)) << name;
    }
    modifiers.x_flag = false;
    // All seven characters still fit, so the bytes skipped for the alignment are not taken from
    // the capacity.
    compute("x2$ = \"1234567\"");
    EXPECT_EQ(string_named("x2$"), "1234567");
}

}  // namespace
}  // namespace pgmrun
