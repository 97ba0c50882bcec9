// The headless front-end: the virtual clock, when scripted keys are typed, the end of the script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/host.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/dos/key_check.h"

namespace {

constexpr uint64_t nine_o_clock_ms = 9 * 3600 * 1000;

void start(const std::string& keys) {
    host::HostOptions options;
    options.headless = true;
    options.keys = keys;
    host::start_front_end(options);
}

// Checks the keyboard until a key is there; gives the number of checks that found nothing.
uint32_t checks_until_key() {
    uint32_t empty = 0;
    while (!machine::key_available()) {
        ++empty;
        if (empty > 1000000) break;
    }
    return empty;
}

TEST(Headless, VirtualClockStartsAtTheGivenTime) {
    host::HostOptions options;
    options.headless = true;
    options.clock_text = "23:59:59";
    options.date_text = "1999-12-31";
    host::start_front_end(options);
    EXPECT_EQ(machine::clock_now_ms(), uint64_t(86399000));
    machine::Date date = machine::clock_date();
    EXPECT_EQ(date.year, 1999);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);
    machine::delay_ms(1000);
    date = machine::clock_date();
    EXPECT_EQ(date.year, 2000);
    EXPECT_EQ(date.day, 1);
}

TEST(Headless, KeysAreTypedWhenTheProgramWaitsNotWhenItChecks) {
    start("ab");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(machine::key_available());
    // Each empty check moved the clock on a millisecond.
    EXPECT_EQ(machine::clock_now_ms(), nine_o_clock_ms + 5);
    EXPECT_EQ(machine::read_key(), 0x1E61);
    EXPECT_FALSE(machine::key_available());
    // A plain delay does not type the next key either.
    machine::delay_ms(100);
    EXPECT_FALSE(machine::ring_has_key());
    EXPECT_EQ(machine::clock_now_ms(), nine_o_clock_ms + 6 + 100);
    EXPECT_EQ(machine::read_key(), 0x3062);
    EXPECT_EQ(machine::clock_now_ms(), nine_o_clock_ms + 6 + 100);
}

TEST(Headless, WaitedKeysComeTheirTimeAfterThePreviousKey) {
    start("a{wait 100}b{wait 40}c");
    EXPECT_EQ(machine::read_key(), 0x1E61);
    uint64_t a_taken = machine::clock_now_ms();
    // Polling finds it after 100 empty checks of a millisecond each.
    EXPECT_EQ(checks_until_key(), 100u);
    EXPECT_EQ(machine::clock_now_ms(), a_taken + 100);
    EXPECT_EQ(machine::read_key(), 0x3062);
    // A read that waits sleeps until the key's time.
    EXPECT_EQ(machine::read_key(), 0x2E63);
    EXPECT_EQ(machine::clock_now_ms(), a_taken + 140);
}

TEST(Headless, WaitWithADeadlineEndsAtTheDeadlineWhenNoKeyIsDue) {
    start("{wait 1000}x");
    uint64_t start_ms = machine::clock_now_ms();
    machine::wait_until_ms(start_ms + 300, true);
    EXPECT_FALSE(machine::ring_has_key());
    EXPECT_EQ(machine::clock_now_ms(), start_ms + 300);
    machine::wait_until_ms(start_ms + 5000, true);
    EXPECT_TRUE(machine::ring_has_key());
    EXPECT_EQ(machine::clock_now_ms(), start_ms + 1000);
    EXPECT_EQ(machine::read_key(), 0x2D78);
}

TEST(Headless, UntimedKeyEndsAWaitWithADeadlineAtOnce) {
    start("x");
    uint64_t start_ms = machine::clock_now_ms();
    machine::wait_until_ms(start_ms + 300, true);
    EXPECT_TRUE(machine::ring_has_key());
    EXPECT_EQ(machine::clock_now_ms(), start_ms);
}

TEST(Headless, WaitedKeyArrivesDuringADelayAndTheNextWaitsUntilItIsRead) {
    start("{wait 50}a{wait 20}b");
    machine::delay_ms(100);
    EXPECT_EQ(machine::clock_now_ms(), nine_o_clock_ms + 100);
    // a was typed at 50 while the program slept; b comes 20 ms after a is read, at 100.
    EXPECT_EQ(machine::read_key(), 0x1E61);
    EXPECT_FALSE(machine::ring_has_key());
    EXPECT_EQ(machine::read_key(), 0x3062);
    EXPECT_EQ(machine::clock_now_ms(), nine_o_clock_ms + 120);
}

TEST(Headless, KeysThatOnlyWereCheckedAreNotTaken) {
    start("a{wait 30}b");
    machine::wait_until_ms(machine::clock_now_ms() + 10, true);
    ASSERT_TRUE(machine::ring_has_key());
    // The program looks at the key for a while without reading it: b waits for the read.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(machine::key_available());
    machine::delay_ms(500);
    EXPECT_EQ(machine::read_key(), 0x1E61);
    uint64_t taken = machine::clock_now_ms();
    EXPECT_EQ(checks_until_key(), 30u);
    EXPECT_EQ(machine::clock_now_ms(), taken + 30);
}

// Shows every key read, the way a program at a prompt does, until the run ends.
[[noreturn]] void echo_keys_until_the_end(const std::string& screen_file) {
    host::HostOptions options;
    options.headless = true;
    options.keys = "hi";
    options.screen_file = screen_file;
    host::start_front_end(options);
    for (uint8_t column = 0;; ++column) {
        machine::KeyWord key = machine::read_key();
        machine::set_cursor_position(0, 0, column);
        machine::write_char_attr(0, uint8_t(key), 0x07, 1);
    }
}

TEST(HeadlessDeathTest, ExhaustedScriptWritesTheDumpsAndEndsWithStatus0) {
    std::filesystem::path dir = testing::TempDir();
    std::filesystem::path screen = dir / "headless_exhausted_screen.txt";
    std::filesystem::remove(screen);
    EXPECT_EXIT(echo_keys_until_the_end(screen.string()), testing::ExitedWithCode(0),
                "key script exhausted");
    std::ifstream file(screen);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().substr(0, 3), "hi\n");
}

// Ctrl-Break leaves no key to read; DOS notices it at the first check once its time has come
// (20 empty checks of a millisecond each), and the break comes out of that check.
TEST(Headless, CtrlBreakEndsTheRunAtTheNextDosKeyCheck) {
    start("{wait 20}{Ctrl-Break}");
    int checks = 0;
    try {
        for (; checks < 1000; ++checks)
            machine::dos_key_check();
    } catch (const machine::DosBreak&) {
    }
    EXPECT_EQ(checks, 20);
}

TEST(HeadlessDeathTest, BadScriptEndsWithStatus2) {
    EXPECT_EXIT(start("ok{Nope}"), testing::ExitedWithCode(2),
                "key script, line 1, column 3: unknown key \\{Nope\\}");
}

}  // namespace
