// The built-in functions: one table of calls with their results, and the rules a row cannot
// show (the random sequence, the keyboard, the clock, memory, ports and the scratch limits).
#include <cmath>
#include <string>

#include "machine/bios/time_of_day.h"
#include "machine/hardware/clock.h"
#include "machine/bios/keyboard.h"
#include "machine/hardware/memory.h"
#include "pgmrun/screen/screen.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Runs calls of the built-in functions through the expression evaluator and compares the value,
// its kind and the reported message. An expression is put in the line buffer, eval_expr leaves its
// result on the evaluation stack, and a pop takes it off as text or number. Functions that depend
// on shared state, such as the random state, the waiting keys, the heap or the scratch area, have
// tests that set this state first. Those that read the clock run on a virtual one, so time moves
// under the test's control.
constexpr bool text_kind = true;
constexpr bool number_kind = false;

// One row of the table. The kind is compared apart from the value because the result is popped as
// text either way: abs(-3) and a text "3" would both read 3. Messages are compared with their
// trailing blanks, which fill them to 17 characters.
struct CallCase {
    const char* expression;
    const char* value;    // as text; "<fail>" when eval_expr returns false
    bool is_text;         // the kind of the result (ignored on failure)
    const char* message;  // "" when nothing is reported
};

// The answer is 'x.y' for every row.
// clang-format off
const CallCase call_cases[] = {
    // numbers
    {"abs(-3)", "3", number_kind, ""},
    {"abs(2.5)", "2.5", number_kind, ""},
    {"abs(\"-4\")", "4", number_kind, ""},
    {"int(-2.7)", "-2", number_kind, ""},
    {"int(40000)", "-25536", number_kind, ""},
    {"fix(2.9)", "2", number_kind, ""},
    {"INT(3.5)", "3", number_kind, ""},
    {"flo(\"x12\")", "12", number_kind, ""},
    {"flo(3)", "3", number_kind, ""},
    {"sgn(-0.5)", "-1", number_kind, ""},
    {"sgn(0)", "0", number_kind, ""},
    {"sgn(7)", "1", number_kind, ""},
    // trigonometry in degrees, logarithms, powers
    {"sin(90)", "1", number_kind, ""},
    {"sin(30)", "0.50000018", number_kind, ""},
    {"cos(0)", "1", number_kind, ""},
    {"cos(60)", "0.49999961", number_kind, ""},
    {"atn(1)", "45", number_kind, ""},
    {"atn(-1)", "-45", number_kind, ""},
    {"log(1000)", "3", number_kind, ""},
    {"log(0)", "-inf", number_kind, ""},
    {"lne(1)", "0", number_kind, ""},
    {"lne(exp(2))", "2", number_kind, ""},
    {"exp(1)", "2.7182817", number_kind, ""},
    {"sqr(16)", "4", number_kind, ""},
    {"sqr(2)", "1.4142135", number_kind, ""},
    // numbers and texts
    {"str(2.5)", "2.5", text_kind, ""},
    {"str(1e10)", "1e+010", text_kind, ""},
    {"str(\"ab\")", "ab", text_kind, ""},
    {"chr(66)", "B", text_kind, ""},
    {"chr(322)", "B", text_kind, ""},
    {"chr(-190)", "B", text_kind, ""},
    {"asc(\"A\")", "65", number_kind, ""},
    {"asc(\"\")", "0", number_kind, ""},
    {"asc(chr(200))", "200", number_kind, ""},
    {"asc(5)", "53", number_kind, ""},
    {"len(\"abc\")", "3", number_kind, ""},
    {"len (\"abc\")", "3", number_kind, ""},
    {"len(\"\")", "0", number_kind, ""},
    {"len(1e10)", "6", number_kind, ""},
    {"len(bwa(\"\", \"x\"))", "1", number_kind, ""},
    {"asc(bwa(\"\", \"x\"))", "0", number_kind, ""},
    {"bwa(\"a\", \"_\")", "A", text_kind, ""},
    {"bwa(\"abc\" \"_\")", "A", text_kind, ""},
    // case and blanks
    {"cap(\"Ab1\")", "AB1", text_kind, ""},
    {"cap(\"\")", "", text_kind, ""},
    {"lwr(\"AbC\xC9\")", "abc\xC9", text_kind, ""},
    {"rsp(\" a b \")", "ab", text_kind, ""},
    {"tsp(\"ab  \")", "ab", text_kind, ""},
    {"tsp(\"  ab\")", "  ab", text_kind, ""},
    {"tsp(\"   \")", "", text_kind, ""},
    {"spc(3)", "   ", text_kind, ""},
    {"spc(-2)", "", text_kind, ""},
    {"spc(2.9)", "  ", text_kind, ""},
    {"spc(70000)", "<fail>", text_kind, "sspace error     "},
    {"sfl(\"\")", "", text_kind, ""},
    {"sfl(\"z\")", "z", text_kind, ""},
    // formats: d decimals, -1 the exponent form
    {"dec(3.14159, 2)", "3.14", text_kind, ""},
    {"dec(3.14159 2)", "3.14", text_kind, ""},
    {"dec(2, 0)", "2", text_kind, ""},
    {"dec(-1.5, 1)", "-1.5", text_kind, ""},
    {"dec(2.5, 12)", "2.500000000000", text_kind, ""},
    {"dec(2.5, 17)", "2.5", text_kind, ""},
    {"dec(2.5, 16)", "3", text_kind, ""},
    // halfway between two results: away from zero
    {"dec(2.5, 0)", "3", text_kind, ""},
    {"dec(-2.5, 0)", "-3", text_kind, ""},
    {"dec(0.125, 2)", "0.13", text_kind, ""},
    {"dec(2.675, 2)", "2.67", text_kind, ""},  // the float lies below 2.675
    {"dec(1234.5, -1)", "1.234500e+003", text_kind, ""},
    {"dec(0.000123, -1)", "1.230000e-004", text_kind, ""},
    {"dec(1e38, 15)", "99999996802856924650656260769173209088.000000000000000", text_kind, ""},
    // words
    {"wrd(\"  one two  three\", 2)", "two", text_kind, ""},
    {"wrd(\"  one two  three\", 3)", "three", text_kind, ""},
    {"wrd(\"  one two  three\" 1)", "one", text_kind, ""},
    {"wrd(\"one\", 0)", "", text_kind, ""},
    {"wrd(\"one\", 5)", "", text_kind, ""},
    {"wrd(\"one\", -1)", "", text_kind, ""},
    {"wrd(\"\", 1)", "", text_kind, ""},
    // replacing
    {"swp(\"a-b-c\", \"-+\")", "a+b+c", text_kind, ""},
    {"swp(\"abc\", \"x\")", "abc", text_kind, ""},
    {"swp(\".,\")", "x,y", text_kind, ""},
    {"swp(\".\")", "x.y", text_kind, ""},
    // finding
    {"ins(\"banana\", \"an\", 1)", "2", number_kind, ""},
    {"ins(\"banana\", \"an\", 3)", "4", number_kind, ""},
    {"ins(\"banana\", \"an\" 3)", "4", number_kind, ""},
    {"ins(\"banana\", \"x\", 1)", "0", number_kind, ""},
    {"ins(\"banana\", \"an\", -5)", "2", number_kind, ""},
    {"ins(\"banana\", \"a\", 6)", "6", number_kind, ""},
    {"ins(\"banana\", \"a\", 7)", "0", number_kind, ""},
    {"ins(\"ab\", \"abc\", 1)", "0", number_kind, ""},
    {"ins(\"banana\", \"\", 3)", "3", number_kind, ""},
    {"ins(\"banana\", \"\", 7)", "0", number_kind, ""},
    {"ins(\".\")", "2", number_kind, ""},
    {"ins(\"yes\")", "3", number_kind, ""},
    {"ins(\"z\")", "0", number_kind, ""},
    {"ins(\"\")", "0", number_kind, ""},
    // arguments passed on unconverted
    {"vfn(7)", "7", number_kind, ""},
    {"vst(\"5\")", "5", text_kind, ""},
    {"pnt(\"x\")", "x", text_kind, ""},
    // the machine as start-up leaves it
    {"key(0)", "0", number_kind, ""},
    {"xcr(0) !! ycr(0) !! mod(0)", "000", text_kind, ""},
    {"xpx(0) !! \",\" !! ypx(0)", "160,100", text_kind, ""},
    {"fiz(\"nofile\")", "-1", number_kind, ""},
    {"inp(1021)", "96", number_kind, ""},  // COM1 line status: transmitter empty
    {"inp(768)", "255", number_kind, ""},  // no device
    {"asc(aux(0)) !! len(aux(0))", "01", text_kind, ""},
    {"clk(7)", "0", number_kind, ""},
    // three letters and a blank or '(' are a call
    {"key + 1", "<fail>", number_kind, "parenthesis error"},
    {"abs 1", "<fail>", number_kind, "parenthesis error"},
    {"abs(1", "<fail>", number_kind, "parenthesis error"},
    {"abs()", "<fail>", number_kind, "expression error "},
    {"abs(1, 2)", "<fail>", number_kind, "parenthesis error"},
    {"dec(1)", "<fail>", number_kind, "expression error "},
    {"ins(\"ab\", \"b\")", "<fail>", number_kind, "expression error "},
    {"length + 1", "1", number_kind, ""},
};
// clang-format on

class Builtins : public ValuesFixture {
protected:
    // Writes the answer and its closing zero straight into the near data segment. The functions
    // called without a text to search or change work on it: with x.y, ins(".") gives 2, the place
    // of the point counted from 1. There is no length check, so the text must fit the buffer.
    void set_answer(const char* text) {
        std::strcpy(reinterpret_cast<char*>(near_ptr(layout::answer_buffer)), text);
    }
};

// Several rows show 16-bit or 8-bit wrapping: int(40000) is 40000 - 65536 = -25536, and chr(322)
// and chr(-190) both come to 66, the letter B.
TEST_F(Builtins, TableOfCalls) {
    for (const CallCase& row : call_cases) {
        // Set again for each row, so that a row does not depend on what an earlier one did to the
        // answer.
        set_answer("x.y");
        put_line(row.expression);
        const bool ok = eval_expr();
        std::string got = "<fail>";
        bool is_text = false;
        if (ok) {
            // Exactly one entry may remain; a function that left an argument behind would give a
            // depth of 2 or more.
            EXPECT_EQ(values.stack_depth, 1) << row.expression;
            // The kind has to be read before the pop, which removes the entry and hands back text
            // even for a number.
            is_text = is_string_entry(top_entry());
            got = text_of(pop_string());
        }
        EXPECT_EQ(got, row.value) << row.expression;
        if (ok) {
            EXPECT_EQ(is_text, row.is_text) << row.expression;
        }
        EXPECT_EQ(message(), row.message) << row.expression;
    }
}

TEST_F(Builtins, ATextWithoutDigitsGivesZeroAndSetsTheErrorFlag) {
    EXPECT_EQ(value_of("flo(\"x\")"), "0");
    EXPECT_TRUE(conditions.error_flag);
    // The leading x is skipped and the digit is found, so this call must also leave the flag clear
    // that the previous one set.
    EXPECT_EQ(value_of("flo(\"x1\")"), "1");
    EXPECT_FALSE(conditions.error_flag);
}

// The generator as it is defined, computed here on its own.
struct Generator {
    // Unsigned, so that the multiplication in next wraps at 32 bits by definition.
    uint32_t state;
    // Advances the state and returns a whole number from 0 to below n for a positive n, otherwise
    // a fraction from 0 to below 1. Bits 16 to 30 of the state make the draw: after a restart the
    // state is 1103515245, whose bits give 16838, and 16838 / 32767 is about 0.51387.
    double next(double n) {
        state = state * 1103515245u + 12345u;
        // The restart comes after the step and before the draw, so the result for -1 is the same
        // whatever the state was. A state of 0 is replaced in the same way.
        if (state == 0 || n == -1) state = 1103515245u;
        float q = float(double((state >> 16) & 32767) / 32767.0);
        // When all 15 bits are set q is exactly 1; taking off the whole part turns it into 0,
        // which keeps n * r below n.
        float r = q - std::trunc(q);
        return n > 0 ? double(truncate16(n * r)) : double(r);
    }
};

TEST_F(Builtins, RndRestartsTheSameSequenceAfterMinusOne) {
    // The restart must hide the seed, so zero, a small value and one with the top bit set are all
    // followed by the same sequence.
    for (const uint32_t seed : {0u, 12345u, 0xFFFF8000u}) {
        rng_state = seed;
        Generator g{seed};
        put_line("rnd(-1)");
        ASSERT_TRUE(eval_expr());
        // The evaluator's number is compared at float precision, so the expected value is rounded
        // to float too.
        EXPECT_EQ(pop_number(), double(float(g.next(-1))));
        for (int i = 0; i < 200; ++i) {
            // Goes round 0, 6 and -3. The -3 shows that a negative number other than -1 gives a
            // fraction and does not restart the sequence.
            const double n = i % 3 == 0 ? 0 : (i % 3 == 1 ? 6 : -3);
            put_line(n == 0 ? "rnd(0)" : (n == 6 ? "rnd(6)" : "rnd(-3)"));
            ASSERT_TRUE(eval_expr());
            const double got = pop_number();
            EXPECT_EQ(got, double(float(g.next(n)))) << i;
            if (n == 6) {
                EXPECT_EQ(got, std::trunc(got));
                EXPECT_GE(got, 0);
                EXPECT_LE(got, 5);
            } else {
                EXPECT_GE(got, 0);
                EXPECT_LT(got, 1);
            }
        }
    }
}

// The seed is the low 16 bits of the tick count, widened with their sign: 0x18000 keeps 0x8000 and
// becomes 0xFFFF8000, while 0x7FFF stays as it is. The interpreter is started anew for each row
// because the seed is taken at start-up.
TEST(RndSeed, IsTheTickCountAtStartUpSignExtended) {
    const struct {
        uint32_t ticks;
        uint32_t seed;
    } cases[] = {{0, 0}, {0x7FFF, 0x7FFF}, {0x18000, 0xFFFF8000u}, {0x1FFFF, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        machine::MachineConfig config = virtual_clock();
        // The extra millisecond puts the clock inside the wanted tick, where the cast to whole
        // milliseconds could leave it just short. The assertion on clock_ticks confirms the tick
        // before the seed is judged.
        config.start_ms_of_day = uint32_t(machine::ticks_to_ms(c.ticks) + 1);
        ASSERT_NO_FATAL_FAILURE(start_interpreter(config));
        ASSERT_EQ(machine::clock_ticks(), c.ticks);
        EXPECT_EQ(rng_state, c.seed) << c.ticks;
    }
}

TEST_F(Builtins, SflShufflesWithTheSameDraws) {
    rng_state = 99;
    Generator g{99};
    // Restarts the sequence as rnd(-1) does in the expression below; its result is not needed.
    // This makes the 99 above irrelevant to the order.
    g.next(-1);
    std::string text = "abcdefghijklmnop";
    // One draw for each position, over the whole text and not just the part still to come: 16
    // letters give an index from 0 to 15. Another range or order of swaps would use the same draws
    // but give another text.
    for (size_t p = 0; p < text.size(); ++p)
        std::swap(text[size_t(g.next(double(text.size())))], text[p]);
    // The product restarts the generator before sfl draws and adds a known "0" in front of the
    // shuffled text.
    EXPECT_EQ(value_of("rnd(-1) * 0 !! sfl(\"abcdefghijklmnop\")"), "0" + text);
}

TEST_F(Builtins, SflOfALongTextUsesNoTemporaries) {
    dimension("s$(1000)");
    // Storing a character at place 1000 makes the text its full length, as the len below confirms.
    compute("s$(1000,1) = \"x\"");
    const uint16_t temporaries = values.temp_number;
    EXPECT_EQ(value_of("len(sfl(s$))"), "1000");
    EXPECT_EQ(message(), "");
    // The bound is fixed at two, so the number of temporaries cannot grow with the 1000
    // characters.
    EXPECT_LE(values.temp_number, temporaries + 2);
}

TEST_F(Builtins, KeyLooksAtTheWaitingKeyAndCanLeaveIt) {
    machine::push_key(0x1E61);  // a
    machine::push_key(0x3B00);  // F1: scan code + 128
    // key(1) leaves the key waiting, so the first key(0) gives 97 again and takes it. The next
    // takes F1, 0x3B + 128 = 187, and with nothing waiting the result is 0.
    EXPECT_EQ(value_of("key(1)"), "97");
    EXPECT_EQ(value_of("key(0)"), "97");
    EXPECT_EQ(value_of("key(0)"), "187");
    EXPECT_EQ(value_of("key(0)"), "0");
}

TEST_F(Builtins, PekReadsTheSegmentThatPercentAHolds) {
    machine::write_byte(0xB800, 0x0FFF, 0xC8);
    // The segment is stored as a signed 16-bit number, so 0xB800 goes in as -18432 and must still
    // address the same memory. Offset 4095 is 0x0FFF, where 0xC8, or 200, was written.
    set_attempt_count(float(int16_t(0xB800)));
    EXPECT_EQ(value_of("pek(4095)"), "200");
    set_attempt_count(0x40);
    EXPECT_EQ(value_of("pek(23) = pek(1047)"), "1");  // the same byte of the data area
}

TEST_F(Builtins, MemIsTheLargestBlockTheNearHeapCanGive) {
    const int before = std::stoi(value_of("mem(0)"));
    EXPECT_EQ(before % 1000, 0);
    EXPECT_GT(before, 0);
    // Takes all but 5000 bytes of the reported size, so the largest block left can be no more than
    // about that. Freeing it must bring back the first figure, which needs the freed space joined
    // to its neighbours again.
    const uint16_t block = heap_alloc(uint16_t(before - 5000));
    ASSERT_NE(block, 0);
    EXPECT_LE(std::stoi(value_of("mem(0)")), 5000);
    heap_free(block);
    EXPECT_EQ(std::stoi(value_of("mem(0)")), before);
}

TEST_F(Builtins, TimIsTheAnswerTimeInSeconds) {
    // The time is held in clock ticks of 18.2 a second: 91 / 18.2 is 5, and a single tick is
    // 0.054945055 in float precision.
    answer_time = 91;
    EXPECT_EQ(value_of("tim(0)"), "5");
    answer_time = 1;
    EXPECT_EQ(value_of("tim(0)"), "0.054945055");
}

TEST_F(Builtins, SegAndOffOfATextAreItsAddressInTheDataSegment) {
    put_line("seg(\"abc\") * 16 + off(\"abc\")");
    ASSERT_TRUE(eval_expr());
    const double address = pop_number();
    // The a of the second "abc" is character 23 of the line, counted from 0. A text constant
    // therefore keeps its place in the line buffer and is not moved to the scratch.
    EXPECT_EQ(address, data_segment.segment * 16.0 + layout::line_buffer + 23);
    dimension("s$(10)");
    compute("s$ = \"hi\"");
    // For a variable the offset is that of its own data, so the text is again used where it lies.
    EXPECT_EQ(value_of("off(s$)"), std::to_string(record_data(record_named("s$"))));
}

// spc(-131070) and spc(-126072) ask for 2 and 5000 blanks: the low 16 bits of their numbers.
TEST_F(Builtins, GuardedFunctionsKeepOneByteMoreThanTheUnguarded) {
    const struct {
        const char* expression;
        uint16_t room;  // bytes left before the end of the scratch
        const char* value;
    } cases[] = {
        {"cap(\"ab\")", 4, "AB"},
        {"cap(\"ab\")", 3, "<fail>"},
        {"spc(2)", 4, "  "},
        {"spc(2)", 3, "<fail>"},
        {"chr(65)", 2, "A"},
        {"chr(65)", 1, "<fail>"},
        {"dec(2.5, 1)", 4, "2.5"},
        {"dec(2.5, 1)", 3, "<fail>"},
        {"tsp(\"a   \")", 6, "a"},
        {"tsp(\"a   \")", 5, "<fail>"},
        {"spc(-131070)", 4, "  "},
        {"spc(-131070)", 3, "<fail>"},
        {"spc(-126072)", 100, "<fail>"},
    };
    // The guarded functions need the text, its closing zero and one byte more: cap of two letters
    // passes with 4 bytes and fails with 3. chr and dec do without the extra byte, so chr(65)
    // passes with 2. tsp is measured by its argument, not its result: four characters need 6 bytes
    // although one remains.
    for (const auto& c : cases) {
        put_line(c.expression);
        // Set after the line is in place and just before it is evaluated, so the function meets
        // exactly this much room.
        values.scratch_ptr = uint16_t(values.scratch_end - c.room);
        const bool ok = eval_expr();
        EXPECT_EQ(ok ? text_of(pop_string()) : "<fail>", c.value)
            << c.expression << " with " << c.room;
        EXPECT_EQ(message(), ok ? "" : "sspace error     ") << c.expression;
        // Holds for failures too: a refused function may not move the pointer past the end.
        EXPECT_LE(values.scratch_ptr, values.scratch_end) << c.expression;
    }
}

TEST_F(Builtins, AFailedFunctionLeavesNoValueForTheOperatorsToTake) {
    // The "q" is already an operand when cap fails, so the joining operator must not go on with a
    // missing right side.
    put_line("\"q\" !! cap(\"abc\")");
    values.scratch_ptr = uint16_t(values.scratch_end - 3);
    EXPECT_FALSE(eval_expr());
    EXPECT_EQ(message(), "sspace error     ");
    compute("x = 5");
    put_line("x = 1 + cap(\"abc\")");
    values.scratch_ptr = uint16_t(values.scratch_end - 3);
    compute_statement(statement_at_scan());
    // x keeps its 5: the failed evaluation must stop the assignment before anything is stored. cap
    // of three letters needs 5 bytes and has 3.
    EXPECT_EQ(number_named("x"), 5.0f);
}

// Starts the interpreter with its own date and hour, which the clock tests need to know in
// advance, and so does not build on the values fixture.
class BuiltinsOnTheClock : public ::testing::Test {
protected:
    void SetUp() override {
        machine::MachineConfig config = virtual_clock();
        // A leap day, so that passing midnight must lead to 1 March and not to another day of
        // February.
        config.start_date = machine::Date{2024, 2, 29, 4};
        config.start_ms_of_day = 13 * 3600 * 1000;
        ASSERT_NO_FATAL_FAILURE(start_interpreter(config));
        options.ignore_errors = true;
    }
    // Returns the result as text, or <fail> when the evaluation fails. The text is copied by its
    // length and not up to a zero byte, so a zero inside it would be kept.
    static std::string value_of(std::string_view expression) {
        put_statement("", expression);
        if (!eval_expr()) return "<fail>";
        const StringRef s = pop_string();
        return std::string(reinterpret_cast<const char*>(near_ptr(s.text)), size_t(s.length));
    }
};

TEST_F(BuiltinsOnTheClock, ClkGivesSecondsSinceMidnightAndTheDate) {
    const double seconds = machine::clock_ticks() / 18.2;
    // The expected seconds go through the evaluator as well, so both sides have the same float
    // precision and number format.
    EXPECT_EQ(value_of("clk(0)"), value_of(std::to_string(seconds)));
    // Dividing by 18.2 where the timer really ticks about 18.2065 times a second makes the result
    // slightly large: at 13:00 it is near 46817, not 46800.
    EXPECT_NEAR(std::stod(value_of("clk(0)")), 13 * 3600 * 1.00036, 1);
    EXPECT_EQ(value_of("clk(1) !! \"-\" !! clk(2) !! \"-\" !! clk(3)"), "2024-2-29");
    // Twelve hours on from 13:00 is 01:00 of the next day. The seconds must start again from
    // midnight, giving about 3601, while the date moves on.
    machine::advance_virtual_ms(12 * 3600 * 1000);  // past midnight
    EXPECT_EQ(value_of("clk(1) !! \"-\" !! clk(2) !! \"-\" !! clk(3)"), "2024-3-1");
    EXPECT_NEAR(std::stod(value_of("clk(0)")), 3600 * 1.00036, 1);
}

}  // namespace
}  // namespace pgmrun
