// The program's standard output and the end of the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "machine/bios/host_link.h"
#include "machine/dos/process.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

void shutdown_to_stderr() {
    std::fputs("[shutdown]", stderr);
}

}  // namespace

using ProcessDeathTest = BootedMachine;

// Standard output is sent to standard error inside the dying process, so that the order of the
// shutdown and the kept console text can be seen.
TEST_F(ProcessDeathTest, ConsoleTextWaitsUntilTheTerminalIsRestored) {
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

TEST_F(ProcessDeathTest, ConsoleTextIsWrittenAtOnceWhileTheScreenIsFree) {
    host_link().shutdown = shutdown_to_stderr;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            console_write("at once");
            terminate(0);
        },
        testing::ExitedWithCode(0), "^at once\\[shutdown\\]$");
}
