// Variables: names, creation, the references rewritten into the program text, the table and
// number store limits, subscripts and slices.
#include <string>

#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Follows a name from the program text to its variable record and to the value behind it.
// Statements run through compute and dimension, single references through read_name, and the
// results are read back from the records, the number slots, the message and the program line.
// put_line writes a new line, whereas fetch_again reloads the line as the last run left it, so it
// is the call that puts rewritten references to use. Variables and table counters carry over
// between lines of a test, so the order of the statements matters.
class Variables : public ValuesFixture {
protected:
    // Reads one variable reference; its record name, or "<none>".
    std::string read_name(std::string_view text) {
        put_line(text);
        // A refused name leaves its message and scan position in place, for the caller to check
        // with message() and rest().
        if (!parse_variable(true)) return "<none>";
        EvalEntry e = top_entry();
        // var_ref leads to the record, which starts with its zero-terminated name; record_named
        // relies on the same layout.
        return reinterpret_cast<const char*>(near_ptr(e.var_ref));
    }

    void make_variables(int count) {
        for (int i = 0; i < count; ++i) {
            put_line("v" + std::to_string(i));
            // A failed ASSERT leaves just this helper, not the test that called it, so callers
            // also check next_variable or a later result.
            ASSERT_TRUE(parse_variable(true)) << i;
        }
    }
};

// The dollar counts as one of the six characters: abcde$ is a complete name, but abcdef$ leaves
// its $ unread. Letters are stored in lower case, and a refused name leaves the scan at its first
// character.
TEST_F(Variables, NamesAreReadUpToSixCharactersWithTheDollar) {
    const struct {
        const char* text;
        const char* name;
        const char* rest;
    } cases[] = {
        {"counter = 1", "counte", "r = 1"},
        {"abcdef$", "abcdef", "$"},
        {"abcde$x", "abcde$", "x"},
        {"A1b2", "a1b2", ""},
        {"x$", "x$", ""},
        {"x (1)", "x", " (1)"},
        {"Total+1", "total", "+1"},
        {"1abc", "<none>", "1abc"},
        {"$a", "<none>", "$a"},
        {"_a", "<none>", "_a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_name(c.text), c.name) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(Variables, NewVariablesAreNumbersInTheNextSlot) {
    // A finds the record of a, so three assignments make two variables: records 2 and 3, slots 1
    // and 2.
    compute("a = 1; a$ = 2; A = a + 10");
    EXPECT_EQ(number_named("a"), 11.0f);
    EXPECT_EQ(number_named("a$"), 2.0f);
    EXPECT_EQ(record_type(record_named("a$")), var_type::number);
    EXPECT_EQ(record_value(record_named("a")), slot_offset(1));
    EXPECT_EQ(record_value(record_named("a$")), slot_offset(2));
    EXPECT_EQ(values.next_variable, 4);
    EXPECT_EQ(values.next_number_slot, 3);
}

TEST_F(Variables, AStringNameWithoutDimensionHoldsANumber) {
    // The text has no digits, so the number stored is 0 and the error flag is raised without a
    // message.
    compute("n$ = \"hi\"");
    EXPECT_EQ(number_named("n$"), 0.0f);
    EXPECT_TRUE(conditions.error_flag);
    EXPECT_EQ(message(), "");
}

TEST_F(Variables, FoundNamesAreRewrittenIntoTheProgramText) {
    put_line("total = total + 1 + TOTAL + x + x");
    compute_statement(statement_at_scan());
    // Record 2 is total (index byte 34), record 3 is x; the occurrences that created a variable
    // keep their letters, and a one-letter name has no room for a reference.
    EXPECT_EQ(program_line(), "total = \xFA\x22\xFB\xFB\xFB + 1 + \xFA\x22\xFB\xFB\xFB + x + x");
    // The new variables start at 0, so the sum is 0 + 1 + 0 + 0 + 0.
    EXPECT_EQ(number_named("total"), 1.0f);
    // The rewriting goes to the program area; the copy being executed keeps its letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(near_ptr(layout::line_buffer))),
              "total = total + 1 + TOTAL + x + x");
    fetch_again();
    compute_statement(statement_at_scan());
    // 1 + 1 + 1 = 3. The first total now exists when it is read, so this run turns it into a
    // reference as well.
    EXPECT_EQ(number_named("total"), 3.0f);
    EXPECT_EQ(program_line(),
              "\xFA\x22\xFB\xFB\xFB = \xFA\x22\xFB\xFB\xFB + 1 + \xFA\x22\xFB\xFB\xFB + x + x");
    fetch_again();
    compute_statement(statement_at_scan());
    EXPECT_EQ(number_named("total"), 7.0f);
    EXPECT_EQ(values.next_variable, 4);
}

TEST_F(Variables, NothingIsRewrittenInABorrowedLine) {
    compute("ab = 1");
    put_line("ab = ab + 1");
    // Must follow put_line, because fetch_again clears the flag.
    conditions.borrowed_line_flag = true;
    compute_statement(statement_at_scan());
    EXPECT_EQ(number_named("ab"), 2.0f);
    EXPECT_EQ(program_line(), "ab = ab + 1");
}

TEST_F(Variables, RewrittenReferencesTakeTheirSubscript) {
    dimension("arr(3), st$(10)");
    compute("arr(2) = 5; st$ = \"hello\"");
    put_line("arr(2) !! st$(2,3)");
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(text_of(pop_string()), "5ell");
    // A reference fills the exact length of the name, so the subscript behind it does not move.
    // For st$, record 3, the index byte is 3 + 32 = 0x23.
    EXPECT_EQ(program_line(), "\xFA\x22\xFB(2) !! \xFA\x23\xFB(2,3)");
    fetch_again();
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(text_of(pop_string()), "5ell");
}

TEST_F(Variables, RecordsFrom220OnAreFoundByNameEveryTime) {
    make_variables(218);  // records 2..219
    // Gets record 220, the first one whose name stays as letters in the program text.
    compute("late = 4");
    put_line("late + v217");
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(pop_number(), 4.0 + 0.0);
    EXPECT_EQ(program_line(), "late + \xFA\xFB\xFB\xFB");  // v217 is record 219: 219 + 32 = 0xFB
    fetch_again();
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(pop_number(), 4.0);
}

TEST_F(Variables, TheTableHoldsAtMost277UserVariables) {
    compute("kept = 9");
    put_line("kept + 1");
    // This has to run before the table fills up: it yields the rewritten line, and afterwards
    // names are refused.
    ASSERT_TRUE(eval_expr());
    std::string rewritten = program_line();
    ASSERT_EQ(rewritten, "\xFA\x22\xFB\xFB + 1");
    // With kept this makes 277 variables, records 2 to 278.
    make_variables(276);
    EXPECT_EQ(values.next_variable, limits::table_full);
    EXPECT_EQ(read_name("another"), "<none>");
    EXPECT_EQ(message(), "vspace error     ");
    EXPECT_EQ(rest(), "another");
    EXPECT_EQ(read_name("v5"), "<none>");  // an existing name is refused too
    EXPECT_EQ(message(), "vspace error     ");
    put_line(rewritten);  // the rewritten "kept" needs no look-up
    ASSERT_TRUE(eval_expr());
    EXPECT_EQ(pop_number(), 10.0);
    EXPECT_EQ(message(), "");
}

TEST_F(Variables, NumericVariablesEndAtSlot298) {
    values.next_number_slot = 297;
    EXPECT_EQ(read_name("p"), "p");
    EXPECT_EQ(read_name("q"), "q");
    EXPECT_EQ(record_value(record_named("q")), slot_offset(298));
    EXPECT_EQ(read_name("r"), "<none>");
    EXPECT_EQ(message(), "rspace error     ");
    // A refusal takes neither a slot nor a record, so r leaves no trace in the table.
    EXPECT_EQ(values.next_number_slot, 299);
    EXPECT_EQ(record_named("r"), 0);
}

TEST_F(Variables, VariablesMadeInOneStatementDoNotOverwriteItsTemporaries) {
    // The literal 5 waits in the first temporary slot while eleven variables are made.
    compute("t = 5 * (a1+a2+a3+a4+a5+a6+a7+a8+a9+b1+b2+1); u = a1 + b2");
    // The new variables are all 0, leaving 5 * 1. Had one of them been given the slot of the
    // waiting 5, its starting 0 would have made the product 0.
    EXPECT_EQ(number_named("t"), 5.0f);
    EXPECT_EQ(number_named("u"), 0.0f);
    compute("b2 = 3; t = t + b2");
    EXPECT_EQ(number_named("t"), 8.0f);
}

TEST_F(Variables, PercentAAndPercentB) {
    set_attempt_count(2);
    // Eight bytes: the seven characters and the closing zero.
    std::memcpy(near_ptr(layout::answer_buffer), "yes sir", 8);
    EXPECT_EQ(value_of("%A * 10"), "20");
    EXPECT_EQ(value_of("%b"), "yes sir");
    // Position 5, counted from 1, is the s of sir.
    EXPECT_EQ(value_of("%B(5,3)"), "sir");
    EXPECT_EQ(value_of("%a(1)"), "2");  // %a takes no subscript: "(1)" is left over
    EXPECT_EQ(rest(), "(1)");
    // Assignments write through to the attempt counter and the answer buffer themselves.
    compute("%a = 3; %b = \"no\"");
    EXPECT_EQ(attempt_count(), 3.0f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(near_ptr(layout::answer_buffer))), "no");
}

TEST_F(Variables, ArraySubscripts) {
    dimension("v(3)");
    // Dimension 3 gives four elements, 0 to 3. Each holds a different number, so a wrong offset
    // shows in the value.
    compute("v(0) = 10; v(1) = 11; v(2) = 12; v(3) = 13; n = 7");
    const struct {
        const char* expression;
        const char* value;
        const char* message;
    } cases[] = {
        {"v(0)", "10", ""},
        {"v(3)", "13", ""},
        {"v", "10", ""},
        {"v(2,1)", "12", ""},
        {"v(1+1)", "12", ""},
        {"v (2)", "12", ""},
        {"v(4)", "<fail>", "subscript error  "},
        {"v(-1)", "<fail>", "subscript error  "},
        {"v(2,2)", "<fail>", "subscript error  "},
        {"v(2,0)", "<fail>", "subscript error  "},
        {"v()", "<fail>", "expression error "},
        {"v(1,)", "<fail>", "expression error "},
        {"v(1", "<fail>", "parenthesis error"},
        {"v(1]", "<fail>", "parenthesis error"},
        {"n(0)", "7", ""},  // a number takes no subscript in an expression
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_of(c.expression), c.value) << c.expression;
        EXPECT_EQ(message(), c.message) << c.expression;
    }
}

TEST_F(Variables, StringSlices) {
    // Unlike an array subscript, a slice outside the text is no error. A start below 1 counts as
    // 1, so a$(-5,2) is ab; a length past the end is cut, so a$(5,9) is ef; a start behind the six
    // characters stored gives an empty text, even within the dimension of 10.
    dimension("a$(10)");
    compute("a$ = \"abcdef\"");
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"a$", "abcdef"}, {"a$(1)", "a"},     {"a$(3)", "c"},    {"a$(2,3)", "bcd"},
        {"a$(0)", "a"},   {"a$(-5,2)", "ab"}, {"a$(5,9)", "ef"}, {"a$(6,1)", "f"},
        {"a$(7,1)", ""},  {"a$(11,5)", ""},   {"a$(2,-1)", ""},  {"a$(2,0)", ""},
        {"a$(99)", ""},   {"a$ (2,2)", "bc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_of(c.expression), c.value) << c.expression;
        EXPECT_EQ(message(), "") << c.expression;
    }
}

}  // namespace
}  // namespace pgmrun
