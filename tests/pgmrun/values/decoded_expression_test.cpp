// Decoded expressions against the evaluator: each expression, as a condition and as the value of
// assignments to targets of every kind, run from the same state once by the evaluator and once
// from its decoded steps (handed to the evaluator where the steps give it back), must leave the
// same variables, scratch, flags, temporaries, reports and program text. A table of the cases
// that matter and some thousands made at random, with the store nearly full for a part of them.
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/values/decoded_expression.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Everything of the interpreter that a statement may change and a lesson may see.
struct Observed {
    std::vector<uint8_t> data;  // the data segment, work areas left out
    std::vector<uint8_t> text;  // the program line
    ValueAreas areas;
    bool error_flag = false;
    bool condition = false;
    int16_t length = 0;
    const char* message = nullptr;
    bool operator==(const Observed& o) const {
        return data == o.data && text == o.text && areas.temp_number == o.areas.temp_number &&
               areas.scratch_ptr == o.areas.scratch_ptr &&
               areas.next_variable == o.areas.next_variable &&
               areas.next_number_slot == o.areas.next_number_slot && error_flag == o.error_flag &&
               condition == o.condition && length == o.length && message == o.message;
    }
};

class DecodedExpressions : public ValuesFixture {
protected:
    static constexpr uint16_t text_bytes = 260;
    // The part of the data segment that the fixture's areas and variables take.
    static constexpr size_t data_in_use = 0x8000;

    void SetUp() override {
        ValuesFixture::SetUp();
        dimension("s$(12), t$(8), a(6), big$(40), far$(3)");
        compute("i = 3; j = 0; x = 2.5; ab = 7; total = 1e6; w$ = 4");
        compute("s$ = \"abcdef\"; t$ = \"xy\"; a(2) = 5; a(6) = -1.5; %b = \"hello world\"");
        match_result = MatchResult{3, 2, 1};
        last_length = 5;
    }

    // Saved and put back around each run of a case.
    struct Saved {
        std::vector<uint8_t> data;
        std::vector<uint8_t> text;
        ValueAreas areas;
        ConditionState conditions;
        int16_t length;
        const char* message;
    };
    Saved save() const {
        Saved s{std::vector<uint8_t>(near_ptr(0), near_ptr(0) + data_in_use),
                program_text(),
                values,
                conditions,
                last_length,
                last_error_message};
        return s;
    }
    void restore(const Saved& s) const {
        std::memcpy(near_ptr(0), s.data.data(), s.data.size());
        machine::copy_to_far(program.program_segment, line_at, s.text.data(), text_bytes);
        values = s.areas;
        conditions = s.conditions;
        last_length = s.length;
        last_error_message = s.message;
    }
    static std::vector<uint8_t> program_text() {
        std::vector<uint8_t> text(text_bytes);
        machine::copy_from_far(text.data(), program.program_segment, line_at, text_bytes);
        return text;
    }
    static Observed observe() {
        Observed o;
        o.data.assign(near_ptr(0), near_ptr(0) + data_in_use);
        // The evaluation stack, the temporaries and the line buffer may differ.
        auto blank = [&](uint16_t from, size_t count) {
            std::memset(o.data.data() + from, 0, count);
        };
        blank(layout::line_buffer, layout::line_buffer_size);
        blank(values.eval_stack, limits::eval_entries * entry_field::bytes);
        blank(slot_offset(values.next_number_slot),
              size_t(limits::number_slots - values.next_number_slot) * 4);
        o.text = program_text();
        o.areas = values;
        o.error_flag = conditions.error_flag;
        o.condition = conditions.condition_flag;
        o.length = last_length;
        o.message = last_error_message;
        return o;
    }

    // The line `text` as a run of it leaves it in the program text (names rewritten as
    // references), fetched and reset as the statement loop leaves it.
    void fetch(const std::string& text) { put_line(text); }
    std::string rewritten(const std::string& text, void (*run_once)()) {
        const Saved before = save();
        fetch(text);
        run_once();
        const std::vector<uint8_t> after = program_text();
        restore(before);
        return std::string(reinterpret_cast<const char*>(after.data()));
    }
    static void evaluate_condition() {
        ++scan;
        if (eval_expr()) pop_number();
    }

    // `expression` as the condition of a line: the evaluator's result and the decoded one.
    bool compare_condition(const std::string& expression, std::string& why) {
        const std::string line = rewritten("(" + expression + "):", evaluate_condition);
        const Saved before = save();
        fetch(line);
        if (eval_expr()) conditions.condition_flag = pop_number() != 0.0;
        const uint16_t read_to = scan;
        const int temporaries = values.temp_number - values.temp_base;
        const Observed by_text = observe();
        restore(before);
        fetch(line);
        DecodedCode code;
        DecodedExpression condition;
        uint16_t at = layout::line_buffer;
        if (!decode_condition(at, code, condition)) {
            restore(before);
            return true;
        }
        // What the steps are checked against before they run must hold what the evaluator took.
        if (condition.temporaries_most < temporaries) why = "takes more temporaries than allowed";
        bool holds = false;
        if (run_decoded_condition(code, condition, holds)) {
            conditions.condition_flag = holds;
            if (at != read_to) why = "read to another place";
        } else {
            scan = layout::line_buffer;
            if (eval_expr()) conditions.condition_flag = pop_number() != 0.0;
        }
        if (!(observe() == by_text)) why += " changed other things";
        restore(before);
        return why.empty();
    }

    // `target = expression` as an assignment of C:.
    bool compare_assignment(const std::string& written, std::string& why) {
        const std::string assignment = rewritten(written, compute_from_scan);
        const Saved before = save();
        fetch(assignment);
        compute_from_scan();
        const int temporaries = values.temp_number - values.temp_base;
        const Observed by_text = observe();
        restore(before);
        fetch(assignment);
        DecodedCode code;
        DecodedAssignment decoded;
        uint16_t at = layout::line_buffer;
        if (!decode_assignment(at, code, decoded)) {
            restore(before);
            return true;
        }
        if (decoded.target.temporaries_most + decoded.value.temporaries_most < temporaries)
            why = "takes more temporaries than allowed; ";
        if (!run_decoded_assignment(code, decoded)) {
            scan = decoded.start;
            compute_from_scan();
        }
        if (!(observe() == by_text)) why += "changed other things";
        restore(before);
        return why.empty();
    }

    void compare_as_condition(const std::string& expression) {
        std::string why;
        EXPECT_TRUE(compare_condition(expression, why)) << "(" << expression << "): " << why;
    }
    void compare_as_value(const char* target, const std::string& expression) {
        std::string why;
        const std::string assignment = std::string(target) + " = " + expression;
        EXPECT_TRUE(compare_assignment(assignment, why)) << assignment << ": " << why;
    }
    void compare_everywhere(const std::string& expression) {
        compare_as_condition(expression);
        for (const char* target : targets)
            compare_as_value(target, expression);
    }
    // The condition and a few targets taken at random.
    void compare_somewhere(const std::string& expression, std::mt19937& random) {
        compare_as_condition(expression);
        for (int k = 0; k < 3; ++k)
            compare_as_value(targets[random() % std::size(targets)], expression);
    }

    static constexpr const char* targets[] = {
        "x",       "ab", "a(2)", "a(i)", "s$",      "s$(2,3)", "big$(30,4)", "%b",
        "%b(3,2)", "%a", "new",  "a(9)", "far$(1)", "x(0)",    "i(1)"};
};

// The cases that decide: every kind of operand and operator, the types a name may have, the
// places where the evaluator reports, and values where single and double precision part.
const char* const expressions[] = {
    "1",
    "i",
    "i + 1",
    "i < 1000000",
    "ab * x",
    "x / 3 < .3333333",
    "1e-30 * 1e-30",
    "3e38 * 10",
    "16777217 + 0",
    "1 / 3 * 3 = 1",
    "7 / 0",
    "-7 % 3",
    "40001 % 7",
    "^i",
    "~0",
    "-x * 2",
    "i & j",
    "i ! j",
    "a(2)",
    "a(i + 3)",
    "a(7)",
    "a(-1)",
    "a(2,1)",
    "a(2,2)",
    "a",
    "x(0)",
    "s$",
    "s$(2)",
    "s$(2,3)",
    "s$(40,2)",
    "s$(-3,2)",
    "s$(0,0)",
    "t$ !! s$",
    "\"ab\" !! 12",
    "s$ < t$",
    "\"abc\" = \"abc  \"",
    "5 = \"5\"",
    "\"5\" = 5",
    "s$ + 1",
    "\"-3.5x\" * 2",
    "%b",
    "%b(1,5)",
    "%b = \"hello world\"",
    "%m + %n * %l",
    "%len",
    "%e",
    "%c + %x + %y + %r",
    "%a + 1",
    "w$ + 1",
    "far$",
    "far$ + 1",
    "far$ !! \"x\"",
    "new + 1",
    "(1 + 2",
    "1 +",
    "(i)",
    "((i + 1) * (j - 2))",
    "\"open",
    "i s$",
    "len(s$) + 1",
    "abs(i - 9)",
    "total >= 1e6",
    "big$(3,2) !! big$",
    "s$(i, j + 2) !! t$(1, 1)",
    "1 !! 2 !! 3 < 123",
    "i = 3 & ab <> 7",
    "flo(t$)",
    "int(\"7\")",
    "int(x * 2) + len(s$ !! t$)",
    "sqr(-1)",
    "asc(\"\")",
    "len(12345.5) + len(%b)",
    "fix(-2.5)",
    "sin (30) < .5",
    "int x",
    "len(s$",
    "exp(100) * 1e30",
    "lne(ab) / atn(1)",
    "cos(i) ! abs(\"-3\")",
};

TEST_F(DecodedExpressions, TableOfCases) {
    // far$ becomes a far block's variable, whose value is nothing of its own.
    const uint16_t far = record_named("far$");
    ASSERT_NE(far, 0);
    set_near_byte(uint16_t(far + record_field::var_type), var_type::far_block);
    for (const char* expression : expressions)
        compare_everywhere(expression);
}

// A few thousand expressions made at random from the same pieces.
std::string random_expression(std::mt19937& random, int depth) {
    static const std::vector<std::string> operands = {"i",
                                                      "j",
                                                      "x",
                                                      "ab",
                                                      "total",
                                                      "w$",
                                                      "1",
                                                      "0",
                                                      "2.5",
                                                      ".5",
                                                      "1e3",
                                                      "70000",
                                                      "1e-30",
                                                      "a(2)",
                                                      "a(i)",
                                                      "s$",
                                                      "t$",
                                                      "s$(2,3)",
                                                      "%b",
                                                      "%b(1,4)",
                                                      "\"ab\"",
                                                      "\"\"",
                                                      "%m",
                                                      "%len",
                                                      "%a",
                                                      "big$",
                                                      "s$(\"1\", \"2\")",
                                                      "%b(\"3\", 2)",
                                                      "a(\"1\")"};
    static const std::vector<std::string> ops = {"+",  "-",  "*",  "/", "%", "<",  ">",   "=",
                                                 "<=", ">=", "<>", "&", "!", "!!", " + ", " < "};
    auto pick = [&](const std::vector<std::string>& v) { return v[random() % v.size()]; };
    std::string e = random() % 8 == 0 ? pick({"-", "^", "~"}) : "";
    e += depth < 2 && random() % 4 == 0 ? "(" + random_expression(random, depth + 1) + ")"
                                        : pick(operands);
    for (int k = int(random() % 3); k > 0; --k)
        e += pick(ops) + (depth < 2 && random() % 5 == 0
                              ? "(" + random_expression(random, depth + 1) + ")"
                              : pick(operands));
    return e;
}

TEST_F(DecodedExpressions, ExpressionsMadeAtRandom) {
    std::mt19937 random(18);
    for (int k = 0; k < 1500; ++k)
        compare_somewhere(random_expression(random, 0), random);
}

TEST_F(DecodedExpressions, ExpressionsMadeAtRandomWithTheStoreNearlyFull) {
    // Variables up to where the temporaries of one statement run out, a few more each round,
    // until the table is full.
    std::mt19937 random(180);
    int made = 0;
    while (values.next_variable < limits::table_full) {
        const int more = made < 250 ? 250 : 1;
        for (int v = 0; v < more; ++v, ++made)
            compute("v" + std::to_string(made) + " = 0");
        for (int k = 0; k < 40; ++k)
            compare_somewhere(random_expression(random, 0), random);
    }
}

}  // namespace
}  // namespace pgmrun
