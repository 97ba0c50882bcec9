// P: in its options form, and its port and poke forms into the machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "machine/machine.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

// Runs problem_statement() in a started interpreter and checks its three forms: options without a
// modifier, a poke into memory with x and a write to a port with j. run() stores the operand as a
// P: line, sets line offset and modifiers and makes the call. flags() and record_file_name() turn
// the resulting state into strings that the option table can compare.
class ProblemStatement : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_interpreter(machine::MachineConfig{})); }

    void run(const char* operand, bool s_flag = false, bool x_flag = false, bool j_flag = false,
             uint16_t line_offset = 0) {
        put_statement("P:", operand);
        program.line_offset = line_offset;
        StatementModifiers modifiers;
        modifiers.s_flag = s_flag;
        modifiers.x_flag = x_flag;
        modifiers.j_flag = j_flag;
        problem_statement(statement_at_scan(modifiers));
    }

    // The letters come out in alphabetical order whatever the order in the operand, so an expected
    // string must list them that way: "l u" extended by "e" gives "elu".
    static std::string flags() {
        std::string set;
        if (options.esc_to_sysx) set += 'e';
        if (options.fkeys_to_sysx) set += 'f';
        if (options.goto_answers) set += 'g';
        if (options.ignore_errors) set += 'i';
        if (options.lower_answers) set += 'l';
        if (options.printer_echo) set += 'p';
        if (options.strip_spaces) set += 's';
        if (options.upper_answers) set += 'u';
        return set;
    }
    static std::string record_file_name() {
        return reinterpret_cast<const char*>(near_ptr(layout::record_file_name));
    }
};

TEST_F(ProblemStatement, OptionTable) {
    struct Case {
        const char* before;  // operand of a first P:
        const char* operand;
        bool s_flag;
        const char* flags;
        uint16_t answer_max;
        uint32_t timeout;
        const char* record_file;
    };
    // Without s a non-empty P: drops the earlier letters ("e f g i l p s u", then "u", leaves u),
    // but a timeout stays: "t10", then "l", keeps 182. Each unit of t counts 18.2, so t5 gives 91.
    // Values of a above 256 become 256, while a0, t0 and t-5 leave the start values. A file name
    // is cut to 31 characters, and the option after it is still read.
    const Case cases[] = {
        {"", "a40 l u", false, "lu", 40, 1000000, "k.rec"},
        {"a40 l u", "e", true, "elu", 40, 1000000, "k.rec"},
        {"e f g i l p s u", "u", false, "u", 80, 1000000, "k.rec"},
        {"e f g", "", false, "efg", 80, 1000000, "k.rec"},
        {"", "a0", false, "", 80, 1000000, "k.rec"},
        {"", "a300", false, "", 256, 1000000, "k.rec"},
        {"", "a256", false, "", 256, 1000000, "k.rec"},
        {"", "a1", false, "", 1, 1000000, "k.rec"},
        {"", "t0", false, "", 80, 1000000, "k.rec"},
        {"", "t-5", false, "", 80, 1000000, "k.rec"},
        {"", "t10", false, "", 80, 182, "k.rec"},
        {"", "t5", false, "", 80, 91, "k.rec"},
        {"t10", "l", false, "l", 80, 182, "k.rec"},
        {"", "kmy.log l", false, "l", 80, 1000000, "my.log"},
        {"", "K ", false, "", 80, 1000000, ""},
        {"", "kA234567890123456789012345678901234567890 g", false, "g", 80, 1000000,
         "A234567890123456789012345678901"},
        {"", "EFGILPSU", false, "efgilpsu", 80, 1000000, "k.rec"},
        {"", "x y z 9 ! ?", false, "", 80, 1000000, "k.rec"},
    };
    for (const Case& c : cases) {
        // Options outlive a statement, so each row needs a fresh start; 80, 1000000 and "k.rec"
        // are the values it brings back.
        SetUp();
        // An empty first operand means that no first P: is run at all.
        if (c.before[0] != 0) run(c.before);
        run(c.operand, c.s_flag);
        std::string row =
            std::string("P:") + c.before + " then P" + (c.s_flag ? "s" : "") + ":" + c.operand;
        EXPECT_EQ(flags(), c.flags) << row;
        EXPECT_EQ(options.answer_max, c.answer_max) << row;
        EXPECT_EQ(options.answer_timeout, c.timeout) << row;
        EXPECT_EQ(record_file_name(), c.record_file) << row;
    }
}

TEST_F(ProblemStatement, EveryFormMarksItsLine) {
    run("", false, false, false, 120);
    EXPECT_EQ(jumps.last_problem_line, 120);
    // The port form marks its line as well; the different offset tells this mark from the one
    // before.
    run("97,65", false, false, true, 240);
    EXPECT_EQ(jumps.last_problem_line, 240);
}

TEST_F(ProblemStatement, PokeWritesAtTheSegmentInAttemptCount) {
    // 47104 is 0xB800, the segment of the colour text screen, which the checks read back.
    set_attempt_count(47104);
    run("0,65", false, true);
    EXPECT_EQ(machine::read_byte(0xB800, 0), 65);
    run("3 322", false, true);  // the comma is optional; the byte is the low 8 bits
    // 322 is 256 + 66, so the byte stored is 66.
    EXPECT_EQ(machine::read_byte(0xB800, 3), 322 & 0xFF);
}

uint16_t last_port = 0;
uint8_t last_value = 0;
void record_port(uint16_t port, uint8_t value) {
    last_port = port;
    last_value = value;
}

TEST_F(ProblemStatement, PortFormWritesToThePortBus) {
    machine::register_port(0x2F0, nullptr, record_port);
    // 752 is 0x2F0, the port registered above.
    run("752,65", false, false, true);
    EXPECT_EQ(last_port, 0x2F0);
    EXPECT_EQ(last_value, 65);
}

TEST_F(ProblemStatement, UnreadableValueIsASyntaxErrorAndWritesNothing) {
    options.ignore_errors = true;
    machine::register_port(0x2F0, nullptr, record_port);
    // The variable outlives a test, and the port test above leaves 65 in it.
    last_value = 0;
    run("752,", false, false, true);
    EXPECT_TRUE(conditions.error_flag);
    EXPECT_EQ(last_value, 0);
}

}  // namespace
}  // namespace pgmrun
