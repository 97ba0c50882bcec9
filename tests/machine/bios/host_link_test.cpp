#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "machine/bios/host_link.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

int presents = 0;
void count_present() {
    ++presents;
}
void shutdown_to_stderr() {
    std::fputs("[shutdown]", stderr);
}

}  // namespace

struct HostLinkTest : BootedMachine {
    void SetUp() override {
        BootedMachine::SetUp();
        presents = 0;
    }
};

TEST_F(HostLinkTest, ActivityPresentsAtMostSixtyTimesASecond) {
    host_link().present = count_present;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int i = 0; i < 256; ++i)
        note_activity();
    EXPECT_EQ(presents, 1) << "due after a pause";

    auto start = std::chrono::steady_clock::now();
    presents = 0;
    for (int i = 0; i < 2000000; ++i)
        note_activity();
    auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    EXPECT_LE(presents, elapsed_ms / 16 + 1);
}

using HostLinkDeathTest = HostLinkTest;

// Standard output is sent to standard error inside the dying process, so that the order of the
// shutdown and the kept console text can be seen.
TEST_F(HostLinkDeathTest, ConsoleTextWaitsUntilTheTerminalIsRestored) {
    host_link().shutdown = shutdown_to_stderr;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            set_screen_taken(true);
            console_write("kept text");
            terminate(3);
        },
        testing::ExitedWithCode(3), "^\\[shutdown\\]kept text$");
}

TEST_F(HostLinkDeathTest, ConsoleTextIsWrittenAtOnceWhileTheScreenIsFree) {
    host_link().shutdown = shutdown_to_stderr;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            console_write("at once");
            terminate(0);
        },
        testing::ExitedWithCode(0), "^at once\\[shutdown\\]$");
}
