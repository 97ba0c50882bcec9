// The machine clock, the tick count and the time-of-day interrupt.
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/registers.h"
#include "machine/bios/time_of_day.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

// Reads the 32-bit count straight from memory, low word first, without calling the clock, so a
// test can tell whether the stored copy has been brought up to date.
uint32_t stored_ticks() {
    return read_word(bd::segment, bd::tick_count) |
           uint32_t(read_word(bd::segment, bd::tick_count + 2)) << 16;
}

// Milliseconds since midnight: hms(9, 0, 1) is 32401 * 1000 = 32401000. A whole day, 86400000,
// still fits an int.
constexpr uint32_t hms(int h, int m, int s) {
    return uint32_t(((h * 60 + m) * 60 + s) * 1000);
}

}  // namespace

using ClockTest = BootedMachine;

TEST_F(ClockTest, MillisecondsAndTicksConvert) {
    struct Case {
        uint64_t ms;
        uint32_t ticks;
    };
    // A tick lasts a little under 55 ms and the conversion rounds down: 54 ms is still tick 0, 55
    // ms is tick 1. A full day gives ticks_per_day itself; the return to zero at midnight is not
    // done here.
    const Case cases[] = {
        {0, 0},
        {54, 0},
        {55, 1},
        {1000, 18},
        {hms(1, 0, 0), 65543},
        {hms(12, 0, 0), ticks_per_day / 2},
        {ms_per_day - 1, ticks_per_day - 1},
        {ms_per_day, ticks_per_day},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ms_to_ticks(c.ms), c.ticks) << c.ms << " ms";
    }
    // For the way back to give the same tick, ticks_to_ms must round up: tick 1 has to become 55
    // ms, since 54 would convert to 0.
    for (uint32_t t : {0u, 1u, 17u, 18u, 65543u, ticks_per_day - 1}) {
        EXPECT_EQ(ms_to_ticks(ticks_to_ms(t)), t) << t << " ticks";
    }
}

TEST_F(ClockTest, VirtualClockMovesOnlyWhenAdvanced) {
    set_clock(ClockSource::virtual_time, Date{1991, 3, 4}, hms(9, 0, 0));
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 0));
    EXPECT_EQ(clock_ticks(), ms_to_ticks(hms(9, 0, 0)));
    EXPECT_EQ(stored_ticks(), clock_ticks()) << "the count is kept at 0040:006C";
    advance_virtual_ms(1000);
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 1));
    // Setting an earlier time is ignored, so code that measures intervals cannot see time run
    // back.
    set_virtual_now_ms(hms(8, 0, 0));
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 1)) << "never backwards";
}

TEST_F(ClockTest, TicksGoBackToZeroAtMidnightAndSetTheFlag) {
    set_clock(ClockSource::virtual_time, Date{1991, 3, 4}, hms(23, 59, 59));
    EXPECT_EQ(clock_ticks(), ms_to_ticks(hms(23, 59, 59)));
    EXPECT_EQ(read_byte(bd::segment, bd::midnight_flag), 0);
    // Two seconds after 23:59:59 it is 00:00:01, so the count is that of 1000 ms, which is 18
    // ticks.
    advance_virtual_ms(2000);
    EXPECT_EQ(clock_ticks(), ms_to_ticks(1000));
    EXPECT_EQ(stored_ticks(), ms_to_ticks(1000));

    // Function 0 returns the count in CX:DX, high word in CX, and the midnight flag in AL. The
    // second call reuses the registers and relies on AH still being 0.
    Registers r;
    r.ax = 0x0000;
    ASSERT_TRUE(bios_interrupt(0x1A, r));
    EXPECT_EQ(r.al(), 1) << "midnight flag";
    EXPECT_EQ(uint32_t(r.cx) << 16 | r.dx, ms_to_ticks(1000));
    ASSERT_TRUE(bios_interrupt(0x1A, r));
    EXPECT_EQ(r.al(), 0) << "reading clears the flag";
}

TEST_F(ClockTest, DateRollsOverWithTheVirtualClock) {
    struct Case {
        Date start;
        uint32_t days;
        Date expected;
    };
    // The weekday counts from Sunday as 0, so Monday 4 March 1991 has 1. The cases cross the end
    // of a month, of a year, and of February in common and leap years, 2000 among them.
    const Case cases[] = {
        {{1991, 3, 4}, 0, {1991, 3, 4, 1}},     {{1991, 3, 4}, 1, {1991, 3, 5, 2}},
        {{1991, 2, 28}, 1, {1991, 3, 1, 5}},    {{1992, 2, 28}, 1, {1992, 2, 29, 6}},
        {{1999, 12, 31}, 1, {2000, 1, 1, 6}},   {{2000, 2, 28}, 2, {2000, 3, 1, 3}},
        {{1991, 1, 31}, 365, {1992, 1, 31, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.year << "-" << int(c.start.month) << "-"
                                        << int(c.start.day) << " +" << c.days);
        set_clock(ClockSource::virtual_time, c.start, hms(23, 0, 0));
        // The days pass in one step with no reading between, so the date must count several
        // midnights at once. The cast keeps the product in 64 bits: 365 days are 31536000000 ms,
        // too many for 32.
        advance_virtual_ms(uint64_t(c.days) * ms_per_day);
        Date d = clock_date();
        EXPECT_EQ(d.year, c.expected.year);
        EXPECT_EQ(d.month, c.expected.month);
        EXPECT_EQ(d.day, c.expected.day);
        EXPECT_EQ(d.weekday, c.expected.weekday);
    }
}

TEST_F(ClockTest, WaitOnVirtualTimeJumpsToTheDeadline) {
    set_clock(ClockSource::virtual_time, Date{1991, 3, 4}, hms(9, 0, 0));
    // The last argument says whether a waiting key may end the wait. With virtual time nothing
    // sleeps; the clock is moved to the deadline.
    wait_until_ms(hms(9, 0, 30), false);
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 30));
    delay_ms(250);
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 30) + 250);
    push_key(0x1C0D);
    wait_until_ms(hms(9, 5, 0), true);
    EXPECT_EQ(clock_now_ms(), hms(9, 0, 30) + 250) << "a waiting key ends the wait at once";
}

TEST_F(ClockTest, RealTimeClockFunctionsAnswerInBcd) {
    set_clock(ClockSource::virtual_time, Date{1991, 3, 4}, hms(13, 45, 7));
    Registers r;
    // AH picks the function, 02h for the time and 04h for the date. Each decimal digit takes four
    // bits, so 13:45 reads as 1345h and the year 1991 as 1991h.
    r.ax = 0x0200;
    ASSERT_TRUE(bios_interrupt(0x1A, r));
    EXPECT_EQ(r.cx, 0x1345);
    EXPECT_EQ(r.dh(), 0x07);
    r.ax = 0x0400;
    ASSERT_TRUE(bios_interrupt(0x1A, r));
    EXPECT_EQ(r.cx, 0x1991);
    EXPECT_EQ(r.dx, 0x0304);
}

TEST_F(ClockTest, HostClockFollowsLocalTime) {
    // The date and time given here are not used as a start, as the year check shows: the host
    // supplies both.
    set_clock(ClockSource::host, Date{}, 0);
    uint64_t first = clock_now_ms();
    EXPECT_LT(first, ms_per_day);
    EXPECT_GE(clock_date().year, 2020);
    EXPECT_GE(clock_now_ms(), first);
}

// Code that reads 0040:006C instead of calling interrupt 1Ah sees the count move while it polls
// the keyboard or computes, as the PC's timer interrupt keeps it moving.
TEST_F(ClockTest, TickCountInTheDataAreaMovesWhileTheProgramPollsOrComputes) {
    set_clock(ClockSource::virtual_time, Date{1991, 3, 4}, hms(9, 0, 0));
    // This call stores the count for nine o'clock. Advancing the clock does not touch memory, so
    // the stored count stays behind until a key check refreshes it.
    clock_ticks();
    advance_virtual_ms(1000);
    EXPECT_EQ(stored_ticks(), ms_to_ticks(hms(9, 0, 0)));
    key_available();
    EXPECT_EQ(stored_ticks(), ms_to_ticks(hms(9, 0, 1)));

    // After exactly one day the count is the same as before, so only the midnight flag shows that
    // the refresh took place.
    advance_virtual_ms(ms_per_day);  // past midnight
    for (int i = 0; i < 256; ++i)
        note_activity();
    EXPECT_EQ(stored_ticks(), ms_to_ticks(hms(9, 0, 1)));
    EXPECT_EQ(read_byte(bd::segment, bd::midnight_flag), 1);
}

// Key checks in a tight loop read the host clock ever more seldom; one that comes after a long
// pause is looked at at once.
TEST(HostClockThrottle, StrideGrowsWhileReadsComeCloseAndFallsBackAfterAPause) {
    HostClockThrottle throttle;
    int64_t now_ns = 5'000'000'000;
    // Counts the calls up to and including the one that is due, which is the present stride. The
    // throttle keeps its state between uses, so the order of the steps below matters.
    auto calls_until_due = [&] {
        int calls = 1;
        while (!host_clock_due(throttle))
            ++calls;
        return calls;
    };
    EXPECT_EQ(calls_until_due(), 1);
    note_host_clock_read(throttle, now_ns);  // the first read: nothing to compare with
    EXPECT_EQ(calls_until_due(), 1);
    // Reads 10 µs apart count as close, and each doubles the stride until it stops at 64.
    const int expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int stride : expected) {
        now_ns += 10'000;
        note_host_clock_read(throttle, now_ns);
        EXPECT_EQ(calls_until_due(), stride);
    }
    now_ns += 500'000;  // neither close nor a pause: the stride stays
    note_host_clock_read(throttle, now_ns);
    EXPECT_EQ(calls_until_due(), 64);
    // A gap of 1 ms counts as a pause and brings the stride from 64 straight back to 1.
    now_ns += 1'000'000;
    note_host_clock_read(throttle, now_ns);
    EXPECT_EQ(calls_until_due(), 1);
}

// With the host clock the tick count still follows it while the program only polls.
TEST_F(ClockTest, HostTickCountKeepsMovingUnderKeyChecks) {
    set_clock(ClockSource::host, Date{}, 0);
    const uint32_t first = clock_ticks();
    // Clearing the stored count leaves it to keep_tick_count alone to bring it back. A thousand
    // calls are far more than the largest stride of 64, so the host clock is sure to be read.
    write_word(bd::segment, bd::tick_count, 0);
    write_word(bd::segment, bd::tick_count + 2, 0);
    for (int i = 0; i < 1000; ++i)
        keep_tick_count();
    EXPECT_GE(stored_ticks(), first);
    // The margin of two ticks, about 110 ms, allows for the time the loop itself takes.
    EXPECT_LE(stored_ticks(), first + 2);
}
