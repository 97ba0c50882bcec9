// The BIOS keyboard ring and interrupt 16h.
#include <gtest/gtest.h>

#include <vector>

#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/registers.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

uint16_t head() {
    return read_word(bd::segment, bd::keyboard_head);
}
uint16_t tail() {
    return read_word(bd::segment, bd::keyboard_tail);
}

// Moves head and tail to the same slot, as if that many keys had been read already.
void empty_ring_at(uint16_t offset) {
    // Equal head and tail mean an empty ring, whatever words the slots still hold, so moving both
    // is enough to choose where the next key lands.
    write_word(bd::segment, bd::keyboard_head, offset);
    write_word(bd::segment, bd::keyboard_tail, offset);
}

// Two bytes per key: a ring from 1Eh to 3Eh has 16 slots. The tests fill it with ring_slots - 1
// keys, because a sixteenth would bring the tail back to the head, and that already means empty.
constexpr int ring_slots = (bd::keyboard_ring_end - bd::keyboard_ring) / 2;

int polls = 0;
std::vector<bool> poll_found_nothing;
// Stands in for a front-end's input poll: it supplies no key and records the argument of each
// call, so a test can check both how often it was asked and what it was told.
void counting_poll(bool found_nothing) {
    ++polls;
    poll_found_nothing.push_back(found_nothing);
}

}  // namespace

struct KeyboardTest : BootedMachine {
    void SetUp() override {
        BootedMachine::SetUp();
        polls = 0;
        poll_found_nothing.clear();
    }
};

TEST_F(KeyboardTest, RingLivesInTheBiosDataArea) {
    EXPECT_EQ(read_word(bd::segment, bd::keyboard_ring_start_ptr), 0x001E);
    EXPECT_EQ(read_word(bd::segment, bd::keyboard_ring_end_ptr), 0x003E);
    EXPECT_EQ(head(), 0x001E);
    // A key word holds the scan code in its high byte and the character in its low byte: 1Eh is
    // the A key, 61h is 'a'.
    ASSERT_TRUE(push_key(0x1E61));
    EXPECT_EQ(read_word(bd::segment, 0x001E), 0x1E61);
    EXPECT_EQ(tail(), 0x0020);
    EXPECT_EQ(read_key(), 0x1E61);
    EXPECT_EQ(head(), 0x0020);
    EXPECT_FALSE(ring_has_key());
}

// The push-back steps the head back one word: from the ring's first slot it goes to the last.
TEST_F(KeyboardTest, PushBackReadsTheSameKeyAgainAnywhereInTheRing) {
    // Starting at every slot covers both wraps: from 3Ch the second key is stored at 1Eh, and the
    // head has to step back from 1Eh to 3Ch.
    for (uint16_t slot = bd::keyboard_ring; slot < bd::keyboard_ring_end; slot += 2) {
        SCOPED_TRACE(testing::Message() << std::hex << "slot " << slot);
        empty_ring_at(slot);
        ASSERT_TRUE(push_key(0x3B00));
        ASSERT_TRUE(push_key(0x1C0D));
        ASSERT_EQ(read_key(), 0x3B00);
        unget_key();
        EXPECT_EQ(head(), slot);
        EXPECT_EQ(read_key(), 0x3B00);
        EXPECT_EQ(read_key(), 0x1C0D);
        EXPECT_FALSE(ring_has_key());
    }
}

TEST_F(KeyboardTest, KeyReadFromTheLastSlotIsPushedBackThere) {
    empty_ring_at(bd::keyboard_ring_end - 2);
    ASSERT_TRUE(push_key(0x011B));
    EXPECT_EQ(tail(), bd::keyboard_ring) << "the tail wraps to the start";
    EXPECT_EQ(read_key(), 0x011B);
    EXPECT_EQ(head(), bd::keyboard_ring);
    unget_key();
    EXPECT_EQ(head(), bd::keyboard_ring_end - 2);
    EXPECT_EQ(peek_key(), 0x011B);
}

TEST_F(KeyboardTest, FullRingRefusesAndKeepsItsKeys) {
    // Starting in the middle makes the filling wrap: seven keys go to 30h..3Ch and eight to
    // 1Eh..2Ch, leaving the tail at 2Eh, one word short of the head.
    empty_ring_at(0x0030);
    for (int i = 0; i < ring_slots - 1; ++i) {
        EXPECT_FALSE(ring_full()) << i;
        ASSERT_TRUE(push_key(KeyWord(0x0200 + i))) << i;
    }
    EXPECT_TRUE(ring_full());
    EXPECT_FALSE(push_key(0x0300));
    ASSERT_EQ(read_key(), 0x0200);
    EXPECT_FALSE(ring_full());
    // Reading freed one slot and the push-back claims it again, so the next push must be refused
    // or it would leave head and tail equal, and the full ring would look empty.
    unget_key();
    EXPECT_TRUE(ring_full());
    EXPECT_FALSE(push_key(0x0300)) << "the key pushed back fills the ring again";
    for (int i = 0; i < ring_slots - 1; ++i)
        EXPECT_EQ(read_key(), KeyWord(0x0200 + i)) << i;
    EXPECT_FALSE(ring_has_key());
    EXPECT_EQ(read_key(), 0) << "no front-end: an empty ring reads as 0 instead of hanging";
}

TEST_F(KeyboardTest, KeyCheckAsksTheFrontEndAndSaysWhetherItFoundNothing) {
    // The hook lasts only for this test, since boot_with replaces the whole host link at the next
    // SetUp.
    host_link().poll_input = counting_poll;
    EXPECT_FALSE(key_available());
    push_key(0x1E61);
    EXPECT_TRUE(key_available());
    EXPECT_EQ(peek_key(), 0x1E61) << "a check takes nothing";
    // One poll for each key_available call; peek_key adds none. The recorded argument is true for
    // the check on the empty ring and false once a key waits.
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(poll_found_nothing, (std::vector<bool>{true, false}));
}

// Interrupt 16h as machine code calls it: the enhanced functions 10h-12h answer like 00h-02h.
TEST_F(KeyboardTest, KeyboardInterruptReadsChecksAndStoresKeys) {
    for (uint8_t base : {0x00, 0x10}) {
        SCOPED_TRACE(testing::Message() << std::hex << "functions " << int(base));
        // The first pass leaves 14 of its 15 keys in the ring, so the second has to empty it
        // before checking for ZF.
        reset_keyboard();
        auto call = [](uint8_t ah, uint16_t cx = 0) {
            Registers r;
            r.ax = uint16_t(ah << 8);
            r.cx = cx;
            // ZF starts clear, so finding it set after a check on the empty ring proves that the
            // service set it.
            r.zero = false;
            EXPECT_TRUE(bios_interrupt(0x16, r)) << int(ah);
            return r;
        };
        EXPECT_TRUE(call(uint8_t(base + 1)).zero) << "empty ring sets ZF";
        // Function 05h stores the key word in CX and answers in AL, 0 for stored and 1 for a full
        // ring. It has no enhanced twin, so the base is not added.
        EXPECT_EQ(call(0x05, 0x1E61).al(), 0);
        Registers check = call(uint8_t(base + 1));
        EXPECT_FALSE(check.zero);
        EXPECT_EQ(check.ax, 0x1E61);
        EXPECT_EQ(call(uint8_t(base + 1)).ax, 0x1E61) << "a check takes nothing";
        EXPECT_EQ(call(base).ax, 0x1E61);
        EXPECT_TRUE(call(uint8_t(base + 1)).zero);

        write_byte(bd::segment, bd::keyboard_flags, 0x0C);  // Ctrl and Alt held
        EXPECT_EQ(call(uint8_t(base + 2)).al(), 0x0C);

        for (int i = 0; i < ring_slots - 1; ++i)
            ASSERT_EQ(call(0x05, uint16_t(0x0200 + i)).al(), 0) << i;
        EXPECT_EQ(call(0x05, 0x0300).al(), 1) << "full ring";
        EXPECT_EQ(call(base).ax, 0x0200);
    }
    Registers unknown;
    unknown.ax = 0x0900;
    unknown.bx = 0x1234;
    // A function the service does not handle returns false and must leave the caller's registers
    // as they were.
    EXPECT_FALSE(bios_interrupt(0x16, unknown));
    EXPECT_EQ(unknown.ax, 0x0900);
    EXPECT_EQ(unknown.bx, 0x1234);
}
