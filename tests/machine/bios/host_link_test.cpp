// Presenting the screen while a program computes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "machine/bios/host_link.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

int presents = 0;
void count_present() {
    ++presents;
}

}  // namespace

struct HostLinkTest : BootedMachine {
    void SetUp() override {
        BootedMachine::SetUp();
        // The counter is global and outlives a test, so each test starts it from zero.
        presents = 0;
    }
};

TEST_F(HostLinkTest, ActivityPresentsAtMostSixtyTimesASecond) {
    host_link().present = count_present;
    // The 20 ms pause outlasts a sixtieth of a second, about 16.7 ms, so the burst finds one
    // presentation due.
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
    // The bound scales with the time the loop took: 100 ms would allow 100 / 16 + 1 = 7
    // presentations.
    EXPECT_LE(presents, elapsed_ms / 16 + 1);
}
