// The expression evaluator: one table of expressions with their values, and the rules that a
// table row cannot show (stack depth, scratch and number store limits, eval_int).
#include <string>

#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Evaluates short expressions and checks what they leave behind: the value, its kind, the error
// flag, the message and the text still unread. A check usually starts with put_line, which stores
// the text in the program area, fetches it into the line buffer, points scan at it and clears the
// error state. Then eval_expr or eval_int reads from scan, and pop_number or pop_string takes the
// result off the stack. The tests of limits also read or move the shared pointers and counters in
// values. Variables survive from one put_line to the next within a test.
constexpr bool text_kind = true;
constexpr bool number_kind = false;

// Rows also pin down the order of evaluation: "ab" !! 1 + 2 first builds the text ab1, then +
// reads the 1 out of it and gives 3. In comparisons, swapping the sides can change the answer: 5 =
// "5.0" compares numbers and gives 1, but "5.0" = 5 compares texts and gives 0.
struct ExpressionCase {
    const char* expression;
    const char* value;  // as text; "<fail>" when eval_expr returns false
    bool is_text;       // the kind of the result (ignored on failure)
    // Independent of failure: 7 / 0 still yields 0 but raises the flag, while --5 fails without
    // raising it.
    bool error_flag;
    const char* message;  // "" when nothing is reported
    // On failure this shows how far the scan got: 1 =< 2 has consumed the = and stops at "< 2",
    // while %q is left whole.
    const char* rest;     // what stays at the scan pointer
};

// clang-format off
const ExpressionCase expression_cases[] = {
    // precedence and associativity
    {"1 + 2 * 3", "7", number_kind, false, "", ""},
    {"(1 + 2) * 3", "9", number_kind, false, "", ""},
    {"10 - 4 - 3", "3", number_kind, false, "", ""},
    {"48 / 4 / 3", "4", number_kind, false, "", ""},
    {"2 * 3 % 4", "2", number_kind, false, "", ""},
    {"2 < 3 = 1", "1", number_kind, false, "", ""},
    {"1 = 1 & 2 = 3", "0", number_kind, false, "", ""},
    {"1 + 1 = 2 ! 0", "1", number_kind, false, "", ""},
    {"  2  *  ( 3 + 4 )  ", "14", number_kind, false, "", ""},
    // logical operators
    {"0 ! 5", "1", number_kind, false, "", ""},
    {"0 ! 0", "0", number_kind, false, "", ""},
    {"2 & 3", "1", number_kind, false, "", ""},
    {"2 & 0", "0", number_kind, false, "", ""},
    // prefixes: one only, applying to the primary that follows
    {"^0", "1", number_kind, false, "", ""},
    {"^2", "0", number_kind, false, "", ""},
    {"~7", "0", number_kind, false, "", ""},
    {"~0", "1", number_kind, false, "", ""},
    {"-5", "-5", number_kind, false, "", ""},
    {"-(-5)", "5", number_kind, false, "", ""},
    {"--5", "<fail>", number_kind, false, "", "-5"},
    {"-2 * 3", "-6", number_kind, false, "", ""},
    {"3 - -2", "5", number_kind, false, "", ""},
    {"-0", "0", number_kind, false, "", ""},
    // relations
    {"1 < 2", "1", number_kind, false, "", ""},
    {"2 < 1", "0", number_kind, false, "", ""},
    {"2 <= 2", "1", number_kind, false, "", ""},
    {"3 >= 4", "0", number_kind, false, "", ""},
    {"4 >= 4", "1", number_kind, false, "", ""},
    {"2 > 1", "1", number_kind, false, "", ""},
    {"1 <> 1", "0", number_kind, false, "", ""},
    {"1 <> 2", "1", number_kind, false, "", ""},
    {"1 =< 2", "<fail>", number_kind, false, "", "< 2"},
    {"1 => 2", "<fail>", number_kind, false, "", "> 2"},
    {"1 == 1", "<fail>", number_kind, false, "", "= 1"},
    // division and remainder
    {"7 / 2", "3.5", number_kind, false, "", ""},
    {"7 / 0", "0", number_kind, true, "", ""},
    {"7 % 3", "1", number_kind, false, "", ""},
    {"-7 % 3", "-1", number_kind, false, "", ""},
    {"7 % -3", "1", number_kind, false, "", ""},
    {"7.9 % 3", "1", number_kind, false, "", ""},
    {"5 % 0", "0", number_kind, false, "", ""},
    {"-32768 % -1", "0", number_kind, false, "", ""},
    {"40001 % 7", "-6", number_kind, false, "", ""},
    // concatenation; + and - never concatenate
    {"\"ab\" !! 12", "ab12", text_kind, false, "", ""},
    {"1.5 !! \"x\" !! 2", "1.5x2", text_kind, false, "", ""},
    {"\"ab\" + 1", "1", number_kind, true, "", ""},
    {"\"3\" + \"4\"", "7", number_kind, false, "", ""},
    {"\"ab\" !! 1 + 2", "3", number_kind, false, "", ""},
    // comparisons: the left operand decides, trailing blanks do not count
    {"\"abc\" < \"abd\"", "1", number_kind, false, "", ""},
    {"\"ABC\" = \"abc\"", "0", number_kind, false, "", ""},
    {"\"abc\" = \"abc  \"", "1", number_kind, false, "", ""},
    {"\"abc  \" = \"abc\"", "1", number_kind, false, "", ""},
    {"\"ab\" < \"abc\"", "1", number_kind, false, "", ""},
    {"\"b\" > \"abc\"", "1", number_kind, false, "", ""},
    {"\"\xE9\" > \"z\"", "1", number_kind, false, "", ""},
    {"5 = \"5\"", "1", number_kind, false, "", ""},
    {"\"5\" = 5", "1", number_kind, false, "", ""},
    {"5 = \"5.0\"", "1", number_kind, false, "", ""},
    {"\"5.0\" = 5", "0", number_kind, false, "", ""},
    {"\"10\" < \"9\"", "1", number_kind, false, "", ""},
    {"10 < \"9\"", "0", number_kind, false, "", ""},
    // number literals
    {"3", "3", number_kind, false, "", ""},
    {"0.1", "0.1", number_kind, false, "", ""},
    {".5", "0.5", number_kind, false, "", ""},
    {".", "0", number_kind, false, "", ""},
    {"5.", "5", number_kind, false, "", ""},
    {"1e10", "1e+010", number_kind, false, "", ""},
    {"1E10", "1e+010", number_kind, false, "", ""},
    {"1.5e-7", "1.5000001e-007", number_kind, false, "", ""},  // the float nearest 1.5e-7
    {"1/1048576", "9.5367432e-007", number_kind, false, "", ""},
    {"2.5e+9", "2.5e+009", number_kind, false, "", ""},
    {"1e", "1", number_kind, false, "", ""},
    {"1e+", "1", number_kind, false, "", ""},
    {"2ex", "2", number_kind, false, "", "x"},
    {"1.5.3", "1.5", number_kind, false, "", ".3"},
    {"0x1A", "0", number_kind, false, "", "x1A"},
    {"16777217", "16777216", number_kind, false, "", ""},
    {"123456789", "1.2345679e+008", number_kind, false, "", ""},
    {"0.30000000000000004", "0.30000001", number_kind, false, "", ""},
    {"12345678901234567890123", "1.2345679e+022", number_kind, false, "", ""},
    {"1e39", "inf", number_kind, false, "", ""},
    {"1e-50", "0", number_kind, false, "", ""},
    // numbers to text ("%.8g", three exponent digits)
    {"\"\" !! 1 / 3", "0.33333334", text_kind, false, "", ""},
    {"\"\" !! -2.5", "-2.5", text_kind, false, "", ""},
    {"\"\" !! 100000000", "1e+008", text_kind, false, "", ""},
    {"\"\" !! 12345678", "12345678", text_kind, false, "", ""},
    {"\"\" !! 0.0001", "9.9999997e-005", text_kind, false, "", ""},
    {"\"\" !! 0.00001", "9.9999997e-006", text_kind, false, "", ""},
    {"\"\" !! 1e-40", "9.9999461e-041", text_kind, false, "", ""},
    // texts to numbers: a prefix without digits is skipped, 18 characters at most
    {"\"abc-12.5xyz\" + 0", "-12.5", number_kind, false, "", ""},
    {"\"+7\" + 0", "7", number_kind, false, "", ""},
    {"\"12abc\" + 0", "12", number_kind, false, "", ""},
    {"\"x\" + 0", "0", number_kind, true, "", ""},
    {"\"\" + 0", "0", number_kind, true, "", ""},
    {"\"-\" + 0", "0", number_kind, false, "", ""},
    {"\"--5\" + 0", "0", number_kind, false, "", ""},
    {"\"e5\" + 0", "5", number_kind, false, "", ""},
    {"\"1e5\" + 0", "100000", number_kind, false, "", ""},
    {"\"  .25\" + 0", "0.25", number_kind, false, "", ""},
    {"\"12345678901234567890\" + 0", "1.2345679e+017", number_kind, false, "", ""},
    {"\"12345678901234567e5\" + 0", "1.2345678e+016", number_kind, false, "", ""},
    {"\"inf\" + 0", "0", number_kind, true, "", ""},
    {"\"-inf\" + 0", "0", number_kind, false, "", ""},
    // string literals are referred to in place
    {"\"abc\"", "abc", text_kind, false, "", ""},
    {"\"\"", "", text_kind, false, "", ""},
    {"\"abc", "abc", text_kind, true, "quote error      ", ""},
    // specials (match_result 3, 4, 2 and last_length 5 are set for the table)
    {"%m", "3", number_kind, false, "", ""},
    {"%L", "4", number_kind, false, "", ""},
    {"%n", "2", number_kind, false, "", ""},
    {"%len", "5", number_kind, false, "", ""},
    {"%LEN+1", "6", number_kind, false, "", ""},
    {"%lend", "5", number_kind, false, "", "d"},
    {"%e", "0", number_kind, false, "", ""},
    {"%c + %r + %X + %y", "0", number_kind, false, "", ""},
    {"%q", "<fail>", number_kind, false, "", "%q"},
    {"%a", "0", number_kind, false, "", ""},
    {"%b", "", text_kind, false, "", ""},
    // failures
    {"", "<fail>", number_kind, false, "", ""},
    {")", "<fail>", number_kind, false, "", ")"},
    {"1 +", "<fail>", number_kind, false, "", ""},
    {"* 2", "<fail>", number_kind, false, "", "* 2"},
    {"(1 + 2", "<fail>", number_kind, true, "parenthesis error", ""},
    {"(1 + 2]", "<fail>", number_kind, true, "parenthesis error", ""},
    {"(", "<fail>", number_kind, true, "expression error ", ""},
    {"()", "<fail>", number_kind, true, "expression error ", ")"},
    {"2 * (3 +)", "<fail>", number_kind, true, "expression error ", ")"},
};
// clang-format on

class EvalExpr : public ValuesFixture {};

TEST_F(EvalExpr, TableOfExpressions) {
    for (const ExpressionCase& row : expression_cases) {
        // Four different numbers, so that a special which reads the wrong field shows up in the
        // rows for %m, %L, %n and %len. put_line does not touch them.
        match_result = MatchResult{3, 4, 2};
        last_length = 5;
        put_line(row.expression);
        bool ok = eval_expr();
        // An evaluation that fails keeps this text, so an unexpected failure is reported as a
        // plain mismatch with the value column.
        std::string got = "<fail>";
        bool is_text = false;
        if (ok) {
            // One entry means that the operands were consumed and just the result is left.
            EXPECT_EQ(values.stack_depth, 1) << row.expression;
            // The kind has to be read before pop_string, which takes the entry away and hands back
            // text for numbers too.
            is_text = is_string_entry(top_entry());
            got = text_of(pop_string());
        }
        EXPECT_EQ(got, row.value) << row.expression;
        if (ok) {
            EXPECT_EQ(is_text, row.is_text) << row.expression;
        }
        // Looked at after the pop, so an error raised while a number is turned into text would
        // count as well.
        EXPECT_EQ(conditions.error_flag, row.error_flag) << row.expression;
        EXPECT_EQ(message(), row.message) << row.expression;
        EXPECT_EQ(rest(), row.rest) << row.expression;
    }
}

TEST_F(EvalExpr, NumbersAreRoundedToSinglePrecisionWhenPushed) {
    put_line("0.1");
    ASSERT_TRUE(eval_expr());
    // 0.1f widened to double is about 0.1000000015, so a comparison with plain 0.1 would fail.
    EXPECT_EQ(pop_number(), double(0.1f));
    // The sum 16777217 is 2^24 + 1 and needs 25 bits. A float has 24, and the tie between its two
    // neighbours goes to the even one, 16777216.
    put_line("16777216 + 1");
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(pop_number(), 16777216.0);
}

TEST_F(EvalExpr, StringLiteralsAndSlicesReferToTheirTextInPlace) {
    put_line("\"hello\"");
    ASSERT_TRUE(eval_expr());
    StringRef s = pop_string();
    // The opening quote is the first byte of the line buffer, so the text starts one byte further
    // on.
    EXPECT_EQ(s.text, layout::line_buffer + 1);
    // A scratch pointer still at its start shows that the five characters were not copied there.
    EXPECT_EQ(values.scratch_ptr, values.scratch_start);
}

TEST_F(EvalExpr, TruncationToSixteenBits) {
    // Values wrap modulo 65536 after the fraction is dropped: 40000 - 65536 = -25536, and 65541 -
    // 65536 = 5. 1e10 does not fit in 32 bits and has to give 0, although its own low 16 bits
    // would give -7168. The table row 40001 % 7 shows the same wrap: 40001 becomes -25535, whose
    // remainder is -6.
    const struct {
        double value;
        int16_t expected;
    } cases[] = {{40000, -25536}, {-1.9, -1}, {1.9, 1},         {65541, 5}, {-32769, 32767},
                 {1e10, 0},       {-1e10, 0}, {2147483647, -1}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(truncate16(c.value), c.expected) << c.value;
}

// Text that starts with digits ends at the last of them, so 12+3 gives 12 and leaves +3. The rows
// that start otherwise are evaluated as a whole, as x+1 and (2.9) are, and the result is cut to 16
// bits. -9999 stands for a failed evaluation, so a caller cannot tell it from a real -9999.
TEST_F(EvalExpr, EvalIntReadsDigitsAloneOrAWholeExpression) {
    // x is set once and still holds 4 in the loop, because the reset in put_line leaves variables
    // alone.
    compute("x = 4");
    const struct {
        const char* text;
        int16_t value;
        const char* rest;
    } cases[] = {{"12+3", 12, "+3"}, {"  7 ", 7, " "}, {"70000", 4464, ""},
                 {"x+1", 5, ""},     {"-3", -3, ""},   {"(2.9)", 2, ""},
                 {")", -9999, ")"},  {"", -9999, ""},  {"\"40000\"", -25536, ""}};
    for (const auto& c : cases) {
        put_line(c.text);
        EXPECT_EQ(eval_int(), c.value) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(EvalExpr, AnExpressionDeeperThanTheStackIsRefused) {
    // Every '(' level below keeps one operand waiting on the stack.
    auto nested = [](int levels) {
        // nested(2) gives 1+(1+(1)), worth 3; the value is levels + 1.
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "1+(";
        text += "1";
        for (int i = 0; i < levels; ++i)
            text += ")";
        return text;
    };
    // Nineteen operands wait below the innermost 1, which makes 20 entries at the deepest point.
    EXPECT_EQ(value_of(nested(19)), "20");
    EXPECT_EQ(message(), "");
    // Here 21 operands would have to wait below the innermost 1, 22 entries in all.
    EXPECT_EQ(value_of(nested(21)), "<fail>");
    EXPECT_EQ(message(), "expression error ");
    // The refusal must come before an entry is stored past the end of the stack.
    EXPECT_LE(values.stack_depth, limits::eval_entries);
}

TEST_F(EvalExpr, ConcatenationRefusesToFillTheScratch) {
    dimension("s$(3000)");
    // Storing one character at position 3000 is a short way to a text of full length.
    compute("s$(3000,1) = \"x\"");  // padded with blanks up to 3000 characters
    ASSERT_EQ(string_named("s$").size(), 3000u);
    EXPECT_EQ(value_of("s$ !! \"a\"").size(), 3001u);
    // The result would take 9000 bytes, more than even the larger scratch of 6000.
    EXPECT_EQ(value_of("s$ !! s$ !! s$"), "<fail>");
    EXPECT_EQ(message(), "sspace error     ");
    EXPECT_LE(values.scratch_ptr, values.scratch_end);
}

// The longest result is 10 bytes shorter than the scratch: 3000 + 2990 = 5990 of 6000, and 3000 +
// 1086 = 4086 of 4096. The change of size lies between capacities 32766 and 32767.
TEST_F(EvalExpr, TheScratchHolds6000BytesForALargeProgramAreaElse4096) {
    const struct {
        uint16_t program_capacity;
        int16_t longest_slice;  // the longest s$(1,n) that s$ !! s$(1,n) still fits with
    } cases[] = {{32767, 2990}, {65535, 2990}, {32766, 1086}, {8191, 1086}};
    for (const auto& c : cases) {
        // Called by hand to start each capacity from a fresh machine, without the variables of the
        // previous round.
        SetUp();
        // The capacity must be in place before the value areas are set up again, since the scratch
        // size follows from it. s$ is dimensioned after that, in the new areas.
        program.program_capacity = c.program_capacity;
        init_values();
        init_labels();
        init_variable_table();
        dimension("s$(3000)");
        compute("s$(3000,1) = \".\"");
        const std::string fits = "s$ !! s$(1," + std::to_string(c.longest_slice) + ")";
        EXPECT_EQ(value_of(fits).size(), 3000u + c.longest_slice) << c.program_capacity;
        // One character more than the longest slice that fits, so the limit is checked from both
        // sides.
        const std::string too_long = "s$ !! s$(1," + std::to_string(c.longest_slice + 1) + ")";
        EXPECT_EQ(value_of(too_long), "<fail>") << c.program_capacity;
        EXPECT_EQ(message(), "sspace error     ") << c.program_capacity;
    }
}

// A number becomes text in pop_string, not in eval_expr, which is why the scratch can be made
// short between the two calls.
TEST_F(EvalExpr, NumberFormattingStopsAtTheEndOfTheScratch) {
    put_line("1/3");
    ASSERT_TRUE(eval_expr());
    // Five bytes are left, while 0.33333334 needs ten.
    values.scratch_ptr = uint16_t(values.scratch_end - 5);
    StringRef s = pop_string();
    EXPECT_EQ(s.length, 0);
    EXPECT_EQ(message(), "sspace error     ");
    // A refused conversion gives an empty text and leaves the pointer where it was, so no partial
    // digits take up room.
    EXPECT_EQ(values.scratch_ptr, values.scratch_end - 5);
}

// Slots are not given back within a statement: six literals and five sums need 11, but slots 299
// to 308 are ten.
TEST_F(EvalExpr, TemporariesEndAtSlot308) {
    // 289 slots of variables leave ten temporaries: 299 + 10 = 309 is the first refused.
    values.next_number_slot = 289;
    put_line("1+2+3+4+5+6");  // literals and sums take 11 temporaries
    EXPECT_FALSE(eval_expr());
    EXPECT_EQ(message(), "rspace error     ");
    // Five literals and four sums take 9 slots. That this works right after a refusal shows that
    // the next statement starts with its temporaries free again.
    EXPECT_EQ(value_of("1+2+3+4+5"), "15");
    EXPECT_EQ(message(), "");
}

// Each round builds 16 characters and uses slots for 1, 3 and their quotient. Without the reset,
// 2000 rounds would need 32000 bytes of scratch and 6000 slots, far beyond both limits.
TEST_F(EvalExpr, ScratchAndTemporariesAreReusedByEveryStatement) {
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(value_of("\"abc\" !! 1/3 !! \"def\""), "abc0.33333334def") << i;
    }
}

}  // namespace
}  // namespace pgmrun
