// The DOS key check and its break.
#include <gtest/gtest.h>

#include <string>

#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/dos/key_check.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

// The hook takes no arguments, so it reports through this variable, which SetUp clears to keep one
// test from seeing the shutdown of another.
bool shut_down = false;
void note_shutdown() {
    shut_down = true;
}

}  // namespace

struct KeyCheckTest : BootedMachine {
    void SetUp() override {
        BootedMachine::SetUp();
        shut_down = false;
        host_link().shutdown = note_shutdown;
    }

    // The key check that is to break: what it wrote to standard output; the machine is left to
    // its caller, not shut down.
    static std::string breaking_check() {
        // Capturing must end in the same call that began it, so the checks between are EXPECTs,
        // which do not leave the function early.
        testing::internal::CaptureStdout();
        EXPECT_THROW(dos_key_check(), DosBreak);
        EXPECT_FALSE(shut_down);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(KeyCheckTest, OrdinaryKeysPass) {
    push_key(0x1E61);
    EXPECT_TRUE(dos_key_check());
    // The check only looks at an ordinary key; the program can still read it.
    EXPECT_EQ(peek_key(), 0x1E61);
}

TEST_F(KeyCheckTest, CtrlCAtTheHeadIsTakenAndBreaks) {
    push_key(0x1E61);
    // The first key is taken out again, which leaves Ctrl-C at the head of the ring.
    read_key();
    push_key(key_word::ctrl_c);
    EXPECT_EQ(breaking_check(), "^C\n");
    EXPECT_FALSE(ring_has_key());
}

TEST_F(KeyCheckTest, CtrlCBehindAnotherKeyWaitsItsTurn) {
    push_key(0x1E61);
    push_key(key_word::ctrl_c);
    // Only the head of the ring counts: the check reports a waiting key and does not search for
    // the Ctrl-C behind it.
    EXPECT_TRUE(dos_key_check());
    EXPECT_EQ(read_key(), 0x1E61);
    EXPECT_EQ(breaking_check(), "^C\n");
}

TEST_F(KeyCheckTest, PendingBreakBreaksOnceWithAnEmptyRing) {
    signal_break();
    // The pending break is bit 7 of the flag byte in the BIOS data area. The check that breaks
    // must clear it, or the second check below would throw again.
    EXPECT_NE(read_byte(bd::segment, bd::break_flag) & 0x80, 0);
    EXPECT_EQ(breaking_check(), "^C\n");
    EXPECT_FALSE(dos_key_check());
}
