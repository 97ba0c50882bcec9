// A: against the clock: the answer deadline, the response time and keys typed ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/bios/keyboard.h"
#include "machine/bios/time_of_day.h"
#include "machine/machine.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/values/values.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

// Runs the A: handler on a virtual clock that moves only when a wait moves it, so the timings
// repeat exactly. Each test calls start() first, because the time of day is chosen at boot, then
// sets the timeout and calls run(). Results are read from the answer buffer and the interpreter's
// shared variables.
class AcceptStatement : public ::testing::Test {
protected:
    void start(uint32_t ms_of_day) {
        machine::MachineConfig config = virtual_clock();
        config.start_ms_of_day = ms_of_day;
        ASSERT_NO_FATAL_FAILURE(start_interpreter(config));
    }

    StatementModifiers modifiers{};

    void run(uint16_t line_offset = 0) {
        put_statement("A:", "");
        program.line_offset = line_offset;
        accept_statement(statement_at_scan(modifiers));
    }

    static std::string answer() {
        return reinterpret_cast<const char*>(near_ptr(layout::answer_buffer));
    }
};

TEST_F(AcceptStatement, DeadlineEndsTheAnswerLikeEnter) {
    start(9 * 3600 * 1000);
    // The timeout is in clock ticks of about 18.2 a second: 5 * 182 / 10 = 91 for five seconds.
    options.answer_timeout = 5 * 182 / 10;
    uint32_t before = machine::clock_ticks();
    run();
    EXPECT_EQ(answer(), "");
    EXPECT_EQ(last_length, 0);
    EXPECT_GE(answer_time, 91);
    EXPECT_LE(answer_time, 92);
    EXPECT_EQ(machine::clock_ticks() - before, uint32_t(answer_time));
}

TEST_F(AcceptStatement, DeadlineAfterMidnightIsStillReached) {
    start(86400 * 1000 - 2000);  // two seconds before midnight
    options.answer_timeout = 5 * 182 / 10;
    uint64_t before_ms = machine::clock_now_ms();
    run();
    EXPECT_GE(answer_time, 91);
    // The deadline falls about three seconds into the new day. The tolerance of 60 ms allows for
    // one tick of about 55 ms.
    EXPECT_NEAR(double(machine::clock_now_ms() - before_ms), 5000, 60);
}

TEST_F(AcceptStatement, KeysTypedAheadAreDroppedUnlessModifierJ) {
    start(0);
    options.answer_timeout = 1;
    for (char c : std::string("ab\r"))
        machine::push_key(machine::KeyWord(c));
    run();
    EXPECT_EQ(answer(), "");
    for (char c : std::string("ab\r"))
        machine::push_key(machine::KeyWord(c));
    modifiers.j_flag = true;
    run();
    EXPECT_EQ(answer(), "ab");
    EXPECT_EQ(answer_time, 0);
}

TEST_F(AcceptStatement, AttemptsCountOnTheSameStatementOnly) {
    start(0);
    options.answer_timeout = 1;
    run(40);
    run(40);
    run(40);
    EXPECT_EQ(attempt_count(), 3);
    EXPECT_EQ(jumps.last_accept_line, 40);
    run(80);
    EXPECT_EQ(attempt_count(), 1);
    run(40);
    EXPECT_EQ(attempt_count(), 1);
}

}  // namespace
}  // namespace pgmrun
