// The planes of the planar modes and the graphics controller's read and write modes.
#include <gtest/gtest.h>

#include <array>

#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/planar_memory.h"
#include "machine/hardware/ports.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

using Planes = std::array<uint8_t, 4>;

// The index written to 3CE stays selected, so a later read of 3CF refers to the register set last
// here.
void graphics_register(uint8_t index, uint8_t value) {
    port_out(0x3CE, index);
    port_out(0x3CF, value);
}
// Sequencer register 2 holds one bit a plane: bit p lets processor writes reach plane p, so 0x05
// opens planes 0 and 2.
void map_mask(uint8_t value) {
    port_out(0x3C4, 0x02);
    port_out(0x3C5, value);
}

// Reads the plane arrays directly instead of through the window, so a check neither reloads the
// latches nor depends on the read mode.
Planes planes_at(uint16_t offset) {
    const PlanarMemory& m = planar_memory();
    return {m.planes[0][offset], m.planes[1][offset], m.planes[2][offset], m.planes[3][offset]};
}
// Stores past the window too: the latches keep their old contents until a read_byte of the offset
// loads them.
void set_planes(uint16_t offset, Planes bytes) {
    for (unsigned p = 0; p < 4; ++p)
        planar_memory().planes[p][offset] = bytes[p];
}

}  // namespace

struct PlanarMemoryTest : BootedMachine {
    void SetUp() override {
        BootedMachine::SetUp();
        // Mode 12h is a planar mode, so A000 leads to the four planes. The base class has to boot
        // the machine first.
        set_video_mode(0x12);
    }
};

// Each case loads the latches from `latched` with a read, sets the registers and writes `value`
// to the same byte.
TEST_F(PlanarMemoryTest, ProcessorWritesGoThroughTheGraphicsController) {
    struct Case {
        const char* name;
        // These go to graphics registers 5, 0, 1, 3 and 8 and to the sequencer's map mask; the
        // rows list them in this order.
        uint8_t write_mode, set_reset, enable_set_reset, data_rotate, bit_mask, map_mask;
        uint8_t value;
        Planes expected;
    };
    // Four different bytes, so that a plane taken for another shows in the result.
    const Planes latched = {0xF0, 0x0F, 0xCC, 0x33};
    // In data_rotate the low three bits rotate and bits 3 and 4 choose AND, OR or XOR. "Mode 2 one
    // dot" replaces only bit 7 of each latch, turning 0x0F into 0x8F. In mode 3 the data 0x81 acts
    // as the mask: plane 0 keeps 0xF0 & 0x7E = 0x70 and gains 0x81 from its set/reset bit, giving
    // 0xF1, while plane 2 has that bit clear and falls from 0xCC to 0x4C.
    const Case cases[] = {
        {"data to every plane", 0, 0, 0, 0x00, 0xFF, 0x0F, 0xA5, {0xA5, 0xA5, 0xA5, 0xA5}},
        {"map mask keeps planes 1 and 3",
         0,
         0,
         0,
         0x00,
         0xFF,
         0x05,
         0xA5,
         {0xA5, 0x0F, 0xA5, 0x33}},
        {"set/reset where enabled",
         0,
         0x0A,
         0x0C,
         0x00,
         0xFF,
         0x0F,
         0xA5,
         {0xA5, 0xA5, 0x00, 0xFF}},
        {"bit mask keeps latched bits", 0, 0, 0, 0x00, 0x0F, 0x0F, 0xA5, {0xF5, 0x05, 0xC5, 0x35}},
        {"rotated right by 4", 0, 0, 0, 0x04, 0xFF, 0x0F, 0x12, {0x21, 0x21, 0x21, 0x21}},
        {"AND with the latches", 0, 0, 0, 0x08, 0xFF, 0x0F, 0x3C, {0x30, 0x0C, 0x0C, 0x30}},
        {"OR with the latches", 0, 0, 0, 0x10, 0xFF, 0x0F, 0x01, {0xF1, 0x0F, 0xCD, 0x33}},
        {"XOR with the latches", 0, 0, 0, 0x18, 0xFF, 0x0F, 0xFF, {0x0F, 0xF0, 0x33, 0xCC}},
        {"mode 2 colour 5", 2, 0, 0, 0x00, 0xFF, 0x0F, 0x05, {0xFF, 0x00, 0xFF, 0x00}},
        {"mode 2 one dot", 2, 0, 0, 0x00, 0x80, 0x0F, 0x0F, {0xF0, 0x8F, 0xCC, 0xB3}},
        {"mode 3 masks with the data",
         3,
         0x03,
         0,
         0x00,
         0xFF,
         0x0F,
         0x81,
         {0xF1, 0x8F, 0x4C, 0x32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case wrote to this byte, so the planes are loaded again before the latches
        // are.
        set_planes(0x0100, latched);
        // This read fills the latches the write below combines with, so it must stay ahead of
        // write_byte. No row sets bit 3 of register 5 or touches register 4, so it returns plane 0
        // in every case.
        EXPECT_EQ(read_byte(graphics_segment, 0x0100), latched[0]) << "read map 0";
        // Every case sets all six registers, so nothing carries over from the row before.
        graphics_register(0, c.set_reset);
        graphics_register(1, c.enable_set_reset);
        graphics_register(3, c.data_rotate);
        graphics_register(5, c.write_mode);
        graphics_register(8, c.bit_mask);
        map_mask(c.map_mask);
        write_byte(graphics_segment, 0x0100, c.value);
        EXPECT_EQ(planes_at(0x0100), c.expected);
    }
}

TEST_F(PlanarMemoryTest, WriteModeOneCopiesWhatTheLastReadLatched) {
    set_planes(0x0010, {1, 2, 3, 4});
    graphics_register(5, 0x01);
    // The returned byte does not matter; the read is made because it latches all four planes at
    // once.
    uint8_t ignored = read_byte(graphics_segment, 0x0010);
    (void)ignored;
    // Write mode 1 ignores the processor's byte: the 0x00 must not appear at the destination.
    write_byte(graphics_segment, 0x2000, 0x00);
    EXPECT_EQ(planes_at(0x2000), (Planes{1, 2, 3, 4}));
}

TEST_F(PlanarMemoryTest, ReadModesGiveOnePlaneOrTheColourCompare) {
    set_planes(0x0040, {0xF0, 0xCC, 0xAA, 0x00});
    // In read mode 0, register 4 picks the plane that answers.
    for (uint8_t plane = 0; plane < 4; ++plane) {
        graphics_register(4, plane);
        EXPECT_EQ(read_byte(graphics_segment, 0x0040), planes_at(0x0040)[plane]) << int(plane);
    }
    // Bit 3 turns on read mode 1, which returns a 1 for each dot whose compared planes match the
    // colour in register 2. Only bit 7 is set in planes 0, 1 and 2 and clear in plane 3, hence
    // 0x80.
    graphics_register(5, 0x08);
    graphics_register(2, 0x07);  // colour 7: planes 0, 1 and 2 set, plane 3 clear
    EXPECT_EQ(read_byte(graphics_segment, 0x0040), 0x80);
    graphics_register(7, 0x03);  // only planes 0 and 1 compared
    EXPECT_EQ(read_byte(graphics_segment, 0x0040), 0xC0);
    // With no plane compared every dot matches, whatever the planes hold.
    graphics_register(7, 0x00);
    EXPECT_EQ(read_byte(graphics_segment, 0x0040), 0xFF);
}

// Words, block copies and fills reach the planes byte by byte, as the processor's accesses do.
TEST_F(PlanarMemoryTest, EveryAccessToTheWindowReachesThePlanes) {
    map_mask(0x02);
    // The low byte 0x34 goes to 0FFF and the high byte 0x12 to 1000, each under the map mask, so
    // only plane 1 changes.
    write_word(graphics_segment, 0x0FFF, 0x1234);
    EXPECT_EQ(planes_at(0x0FFF), (Planes{0, 0x34, 0, 0}));
    EXPECT_EQ(planes_at(0x1000), (Planes{0, 0x12, 0, 0}));
    // A plain pointer would bypass the planes, so no range touching the window gets one. 9FFF:0000
    // has 16 bytes below A000:0000; the 17th falls inside.
    EXPECT_EQ(contiguous(graphics_segment, 0, 16), nullptr);
    EXPECT_EQ(contiguous(0x9FFF, 0, 17), nullptr) << "ends inside the window";
    EXPECT_NE(contiguous(0x9FFF, 0, 16), nullptr);
    map_mask(0x0F);
    fill_far(graphics_segment, 0x0200, 0x5A, 4);
    EXPECT_EQ(planes_at(0x0203), (Planes{0x5A, 0x5A, 0x5A, 0x5A}));
    uint8_t copied[4] = {};
    // Block copies obey the read map as well: plane 3 was masked off during the word write and
    // still holds zero.
    graphics_register(4, 3);
    copy_from_far(copied, graphics_segment, 0x0FFF, 2);
    EXPECT_EQ(copied[0], 0x00);
    graphics_register(4, 1);
    copy_from_far(copied, graphics_segment, 0x0FFF, 2);
    EXPECT_EQ(copied[0], 0x34);
    EXPECT_EQ(copied[1], 0x12);
}

TEST_F(PlanarMemoryTest, OtherModesLeaveA000PlainMemory) {
    for (uint8_t mode : {0x03, 0x04, 0x13}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        set_video_mode(mode);
        write_byte(graphics_segment, 0x0300, 0x77);
        EXPECT_EQ(read_byte(graphics_segment, 0x0300), 0x77);
        // The byte just read back must have come from ordinary memory, since the planes stay zero.
        EXPECT_EQ(planes_at(0x0300), (Planes{}));
    }
}

TEST_F(PlanarMemoryTest, RegistersReadBackOnTheVgaOnly) {
    graphics_register(5, 0x7B);
    port_out(0x3CE, 5);
    EXPECT_EQ(port_in(0x3CF), 0x7B);
    map_mask(0xFF);
    port_out(0x3C4, 2);
    EXPECT_EQ(port_in(0x3C5), 0x0F) << "one bit a plane";
    boot_with(Adapter::ega);
    set_video_mode(0x10);
    graphics_register(8, 0x0F);
    EXPECT_EQ(video().graphics.bit_mask, 0x0F);
    // Register 8 did take the value, but the EGA's graphics registers cannot be read, so the port
    // gives 0xFF.
    EXPECT_EQ(port_in(0x3CF), 0xFF);
    boot_with(Adapter::cga);
    graphics_register(8, 0x0F);
    // The 0x0F written on the EGA is gone after the new boot, and the CGA ignores this write.
    EXPECT_EQ(video().graphics.bit_mask, 0xFF) << "the CGA has no graphics controller";
}
