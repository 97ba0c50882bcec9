// The address space: wrapping, far copies, the ROM patterns.
#include <gtest/gtest.h>

#include <vector>

#include "machine/bios/bios_data.h"
#include "machine/bios/fonts.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

using MemoryTest = BootedMachine;

TEST_F(MemoryTest, WordAtSegmentEndWrapsItsHighByteToOffsetZero) {
    // The offset has 16 bits, so the high byte goes to 2000:0000 and not to 3000:0000, the next
    // address in memory.
    write_word(0x2000, 0xFFFF, 0xBEEF);
    EXPECT_EQ(read_byte(0x2000, 0xFFFF), 0xEF);
    EXPECT_EQ(read_byte(0x2000, 0x0000), 0xBE);
    EXPECT_EQ(read_word(0x2000, 0xFFFF), 0xBEEF);
}

TEST_F(MemoryTest, WordAtTheTopOfMemoryWrapsItsHighByteToAddressZero) {
    write_word(0xFFFF, 0x000F, 0xCAFE);  // FFFFF, then 100000 = 00000
    EXPECT_EQ(read_linear(0xFFFFF), 0xFE);
    EXPECT_EQ(read_linear(0x00000), 0xCA);
    EXPECT_EQ(read_word(0xFFFF, 0x000F), 0xCAFE);
    // The same place can be named by different pairs: 1000:0010 and 1001:0000 are both 10010.
    write_word(0x1000, 0x0010, 0x1234);
    EXPECT_EQ(read_linear(0x10010), 0x34);
    EXPECT_EQ(read_linear(0x10011), 0x12);
    EXPECT_EQ(read_word(0x1001, 0x0000), 0x1234);
}

TEST_F(MemoryTest, AddressesAboveOneMegabyteWrapToLowMemory) {
    struct Case {
        uint16_t segment, offset;
        uint32_t linear;
    };
    // The segment times 16 plus the offset is cut to 20 bits: FFFF0 + FFFF = 10FFEF becomes 0FFEF,
    // while 12340 + 5678 = 179B8 needs no cut.
    const Case cases[] = {
        {0xFFFF, 0x0010, 0x00000},
        {0xFFFF, 0xFFFF, 0x0FFEF},
        {0xF000, 0xFFFF, 0xFFFFF},
        {0x1234, 0x5678, 0x179B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.segment << ":" << c.offset);
        EXPECT_EQ(linear(c.segment, c.offset), c.linear);
        write_byte(c.segment, c.offset, 0x5A);
        EXPECT_EQ(read_linear(c.linear), 0x5A);
    }
}

TEST_F(MemoryTest, CopiesAndFillsWrapInsideTheSegment) {
    const uint8_t text[4] = {1, 2, 3, 4};
    // The first two bytes fill FFFE and FFFF, and the other two go to offsets 0 and 1 of the same
    // segment.
    copy_to_far(0x3000, 0xFFFE, text, 4);
    EXPECT_EQ(read_byte(0x3000, 0xFFFF), 2);
    EXPECT_EQ(read_byte(0x3000, 0x0001), 4);
    EXPECT_EQ(read_byte(0x4000, 0x0000), 0) << "must not run on into the next segment";

    uint8_t back[4] = {};
    copy_from_far(back, 0x3000, 0xFFFE, 4);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(text, text + 4));

    fill_far(0xFFFF, 0x000E, 0x77, 4);  // 10FFFE..110001 wraps to FFFFE..00001
    EXPECT_EQ(read_linear(0xFFFFE), 0x77);
    EXPECT_EQ(read_linear(0x00001), 0x77);
}

TEST_F(MemoryTest, OverlappingFarCopyRepeatsLikeAStringMove) {
    const uint8_t seed[2] = {0xAB, 0xCD};
    copy_to_far(0x5000, 0, seed, 2);
    // The copy goes byte by byte upwards, so from offset 4 on it reads bytes it has just written
    // itself, and the pair AB CD fills all eight places. A copy that protects overlapping data, as
    // memmove does, would break this.
    copy_far(0x5000, 2, 0x5000, 0, 6);
    for (uint16_t i = 0; i < 8; ++i)
        EXPECT_EQ(read_byte(0x5000, i), seed[i % 2]) << i;
}

TEST_F(MemoryTest, ContiguousRefusesRangesThatWrap) {
    // FF00h + 100h ends exactly at the segment's last byte, and one byte more would wrap. From
    // FFFF:0000 only 10h bytes remain below one megabyte, so there the address sets the limit and
    // not the offset.
    EXPECT_NE(contiguous(0x1000, 0xFF00, 0x100), nullptr);
    EXPECT_EQ(contiguous(0x1000, 0xFF00, 0x101), nullptr);
    EXPECT_EQ(contiguous(0xFFFF, 0x0000, 0x20), nullptr);
    EXPECT_NE(contiguous(0xFFFF, 0x0000, 0x10), nullptr);
}

TEST_F(MemoryTest, RomHoldsIdentificationAndCharacterPatterns) {
    EXPECT_EQ(read_byte(rom::segment, rom::machine_id), rom::default_machine_id);
    for (int code : {0, int('A'), 127}) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(read_byte(rom::segment, uint16_t(rom::font_8x8_low + code * 8 + row)),
                      cp437_8x8[code][row]);
        }
    }
    // Interrupt vector 1Fh lies at 0000:007C, offset first and then segment, and points to the
    // patterns of characters 128 to 255.
    EXPECT_EQ(read_word(0, 0x1F * 4), rom::font_8x8_high);
    EXPECT_EQ(read_word(0, 0x1F * 4 + 2), rom::segment);
    for (int row = 0; row < 8; ++row) {
        // The upper table starts at character 128, so DBh is its entry 91 and begins 728 bytes
        // into it.
        EXPECT_EQ(read_byte(rom::segment, uint16_t(rom::font_8x8_high + (0xDB - 128) * 8 + row)),
                  cp437_8x8[0xDB][row]);
    }
}

TEST_F(MemoryTest, OverlappingFarCopyDownwardsMovesEveryByte) {
    const uint8_t seed[6] = {1, 2, 3, 4, 5, 6};
    copy_to_far(0x5000, 2, seed, 6);
    // With the target below the source, the upward copy reads each byte before it is overwritten:
    // offset 2 has gone to offset 0 before it receives the byte from offset 4.
    copy_far(0x5000, 0, 0x5000, 2, 6);
    for (uint16_t i = 0; i < 6; ++i)
        EXPECT_EQ(read_byte(0x5000, i), seed[i]) << i;
}

uint8_t answer_5a(uint16_t) {
    return 0x5A;
}

TEST_F(MemoryTest, BootingAgainClearsMemoryAndTheDevicesAddedSince) {
    fill_far(0x1000, 0, 0xEE, 0x8000);
    write_byte(0x9000, 0xFFFF, 0x12);
    // A device added by a test must not outlive the next boot. The port then reads FFh again, as
    // one that nobody answers.
    register_port(0x02F0, answer_5a, nullptr);
    ASSERT_EQ(port_in(0x02F0), 0x5A);
    boot_with(Adapter::vga);
    EXPECT_EQ(read_byte(0x1000, 0), 0);
    EXPECT_EQ(read_byte(0x1000, 0x7FFF), 0);
    EXPECT_EQ(read_byte(0x9000, 0xFFFF), 0);
    EXPECT_EQ(port_in(0x02F0), 0xFF);
    // The boot must also put back what belongs in memory after clearing it, here the ROM's machine
    // identification and the printer port address in the BIOS data area.
    EXPECT_EQ(read_byte(rom::segment, rom::machine_id), rom::default_machine_id);
    EXPECT_EQ(read_word(bios_data::segment, bios_data::lpt1_base_port), 0x0378);
}
