// The BIOS video services in the graphics modes: dots, characters, scrolling, teletype.
#include <gtest/gtest.h>

#include "machine/bios/fonts.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/registers.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/planar_memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

// Goes through the interrupt dispatcher, not the C++ services, so the register layout is tested
// too. For calls that give nothing back, the caller ignores AL.
uint8_t video_interrupt_al(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(bios_interrupt(0x10, r));
    return r.al();
}

// Looks at the plane itself, independently of read_dot, so a mistake shared by writing and reading
// dots cannot hide.
uint8_t plane_byte(unsigned plane, uint16_t offset) {
    return planar_memory().planes[plane][offset];
}

}  // namespace

// Tests that do not call boot_with still set modes such as 12h and 13h, so they count on the
// fixture's own adapter having them.
struct GraphicsServicesTest : BootedMachine {};

// Dots through interrupt 10h: where each mode keeps them, what a read gives back (colours
// reduced to the mode's), and exclusive-or with bit 7.
TEST_F(GraphicsServicesTest, DotsLandWhereEachModeKeepsThem) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t x, y;
        uint8_t colour, read_back;
    };
    // Where read_back differs, the mode has fewer colours: 7 keeps two bits and reads 3 in mode
    // 04h, and 3 keeps one bit and reads 1 in modes 06h and 11h. Mode 0Fh keeps bits 0 and 2, so
    // 0Fh reads 05h.
    const Case cases[] = {
        {Adapter::cga, 0x04, 5, 3, 0x02, 0x02},     {Adapter::cga, 0x04, 319, 199, 0x07, 0x03},
        {Adapter::vga, 0x05, 0, 1, 0x01, 0x01},     {Adapter::cga, 0x06, 9, 2, 0x03, 0x01},
        {Adapter::ega, 0x0D, 17, 4, 0x0C, 0x0C},    {Adapter::ega, 0x0E, 639, 0, 0x09, 0x09},
        {Adapter::ega, 0x0F, 3, 349, 0x0F, 0x05},   {Adapter::ega, 0x10, 100, 200, 0x0E, 0x0E},
        {Adapter::vga, 0x11, 1, 479, 0x03, 0x01},   {Adapter::vga, 0x12, 638, 477, 0x0F, 0x0F},
        {Adapter::vga, 0x13, 319, 199, 0xC8, 0xC8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << adapter_name(c.adapter) << " mode " << int(c.mode));
        boot_with(c.adapter);
        set_video_mode(c.mode);
        // AH selects the service, 0Ch to write and 0Dh to read; AL is the colour, CX the column
        // and DX the row.
        video_interrupt_al(0x0C00 | c.colour, 0, c.x, c.y);
        EXPECT_EQ(video_interrupt_al(0x0D00, 0, c.x, c.y), c.read_back);
        // Flipping the lowest bit of x names the other dot of a pair, which is on the screen even
        // at the edges: 319 gives 318 and 0 gives 1.
        EXPECT_EQ(read_dot(0, uint16_t(c.x ^ 1), c.y), 0) << "the neighbour";
        if (c.mode == 0x13) continue;  // its colours use all eight bits
        // The same colour combined with itself is 0, whatever the mode reduced it to.
        write_dot(0, c.x, c.y, 0x80 | c.colour);
        EXPECT_EQ(read_dot(0, c.x, c.y), 0) << "exclusive-or takes it away";
    }
}

TEST_F(GraphicsServicesTest, CgaDotsFollowTheInterleavedBanks) {
    boot_with(Adapter::cga);
    set_video_mode(0x04);
    // Odd lines live 2000h bytes up. Dot 1 is the second of four in its byte, so colour 3 lands in
    // bits 5 and 4: 0x30.
    write_dot(0, 1, 1, 3);
    EXPECT_EQ(read_byte(colour_segment, 0x2000), 0x30);
    write_dot(0, 4, 2, 2);
    EXPECT_EQ(read_byte(colour_segment, 80 + 1), 0x80);
    // Bit 7 asks for exclusive-or: 2 combined with 1 is 3, and 3 in the top two bits is 0xC0.
    write_dot(0, 4, 2, 0x81);
    EXPECT_EQ(read_byte(colour_segment, 80 + 1), 0xC0);
    set_video_mode(0x06);
    // One bit per dot here: dot 15 is the lowest bit of byte 1, on the second line of the odd
    // bank.
    write_dot(0, 15, 3, 1);
    EXPECT_EQ(read_byte(colour_segment, 0x2000 + 80 + 1), 0x01);
    // A dot far off the screen stays inside the CGA's 16 KiB.
    write_dot(0, 0xFFFF, 0xFFFF, 1);
    // Segment BC00h begins exactly 16 KiB after B800h, so this is the first byte past the
    // adapter's memory.
    EXPECT_EQ(read_byte(0xBC00, 0), 0);
}

TEST_F(GraphicsServicesTest, PlanarDotsHonourPagesAndTheMapMask) {
    set_video_mode(0x0D);
    write_dot(1, 0, 0, 0x0F);
    EXPECT_EQ(plane_byte(3, 0x2000), 0x80) << "page 1 starts at 8 KiB";
    EXPECT_EQ(read_dot(0, 0, 0), 0);
    EXPECT_EQ(read_dot(1, 0, 0), 0x0F);
    // With plane 0 alone enabled, three of the four bits of colour 0Fh never reach memory, and the
    // dot reads back as 1.
    video().sequencer.map_mask = 0x01;
    write_dot(0, 8, 0, 0x0F);
    EXPECT_EQ(read_dot(0, 8, 0), 0x01);
}

TEST_F(GraphicsServicesTest, CharactersAreDrawnFromTheModesPatterns) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        unsigned cell_height;
    };
    const Case cases[] = {
        {Adapter::cga, 0x04, 8},  {Adapter::cga, 0x06, 8},  {Adapter::ega, 0x0E, 8},
        {Adapter::ega, 0x10, 14}, {Adapter::vga, 0x12, 16}, {Adapter::vga, 0x13, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << adapter_name(c.adapter) << " mode " << int(c.mode));
        boot_with(c.adapter);
        set_video_mode(c.mode);
        set_cursor_position(0, 2, 3);
        write_char_attr(0, 'A', 0x01, 2);
        // The adapter's cell height decides which font applies, so each mode is compared with the
        // table of its own height.
        const uint8_t* pattern = c.cell_height == 8    ? cp437_8x8['A']
                                 : c.cell_height == 14 ? cp437_8x14['A']
                                                       : cp437_8x16['A'];
        for (unsigned column : {3u, 4u}) {
            for (unsigned line = 0; line < c.cell_height; ++line) {
                uint8_t bits = 0;
                for (unsigned dot = 0; dot < 8; ++dot) {
                    uint16_t x = uint16_t(column * 8 + dot);
                    uint16_t y = uint16_t(2 * c.cell_height + line);
                    // Shifts dots in from the left, so the first ends up in bit 7 as in the font.
                    // Colour 1 is used because it exists in every mode listed, even those with two
                    // colours.
                    bits = uint8_t(bits << 1 | (read_dot(0, x, y) == 1 ? 1 : 0));
                }
                EXPECT_EQ(bits, pattern[line]) << "column " << column << " line " << line;
            }
        }
        EXPECT_EQ(read_dot(0, 5 * 8, 2 * uint16_t(c.cell_height)), 0) << "count 2 ends there";
        uint8_t row = 0, column = 0;
        get_cursor_position(0, row, column);
        EXPECT_EQ(column, 3) << "the cursor stays";
    }
}

TEST_F(GraphicsServicesTest, CharacterColoursReplaceOrCombine) {
    set_video_mode(0x04);
    // Colour 2 is binary 10, and four such dots fill a byte as 10101010, 0xAA. Combining with 3
    // below turns each 10 into 01, giving 0x55.
    write_char_attr(0, 0xDB, 0x02, 1);  // the full block
    EXPECT_EQ(read_byte(colour_segment, 0), 0xAA);
    write_char_attr(0, 0xDB, 0x83, 1);
    EXPECT_EQ(read_byte(colour_segment, 0), 0x55);
    write_char_attr(0, ' ', 0x03, 1);
    EXPECT_EQ(read_byte(colour_segment, 0), 0x00) << "the blank dots take colour 0";
    set_video_mode(0x12);
    // In the sixteen-colour mode 5 combined with 1 leaves 4.
    write_char_attr(0, 0xDB, 0x05, 1);
    write_char_attr(0, 0xDB, 0x81, 1);
    EXPECT_EQ(read_dot(0, 0, 0), 0x04);
    set_video_mode(0x13);
    write_char_attr(0, 0xDB, 0x85, 1);
    EXPECT_EQ(read_dot(0, 7, 7), 0x85) << "the 256-colour mode has no exclusive-or";
}

// In the CGA modes codes 128 to 255 come from where vector 1Fh points; the EGA and VGA modes use
// their own patterns.
TEST_F(GraphicsServicesTest, UpperCodesFollowVectorOneFInTheCgaModes) {
    constexpr uint16_t table_segment = 0x2000;
    // The table begins with code 128 and has eight bytes per character, so code 129 starts at
    // offset 8.
    for (unsigned i = 0; i < 8; ++i)
        write_byte(table_segment, uint16_t(8 + i), 0x81);  // code 129
    // A vector takes four bytes, offset word first: 1Fh * 4 = 7Ch, with the segment at 7Eh.
    write_word(0, 0x7C, 0x0000);
    write_word(0, 0x7E, table_segment);
    set_video_mode(0x06);
    write_char_attr(0, 129, 1, 1);
    // Mode 06h has one bit per dot, so the first pattern row appears unchanged in the first byte
    // of the screen.
    EXPECT_EQ(read_byte(colour_segment, 0), 0x81);
    set_video_mode(0x0E);
    write_char_attr(0, 129, 1, 1);
    EXPECT_EQ(plane_byte(0, 0), cp437_8x8[129][0]);
}

TEST_F(GraphicsServicesTest, ScrollingMovesCellsAndFillsWithTheColour) {
    struct Case {
        uint8_t mode;
        uint8_t fill_read;
    };
    // fill_read is what fill colour 7 becomes in each mode: two bits keep 3, one bit keeps 1, and
    // the others hold all of 7.
    for (Case c : {Case{0x04, 3}, Case{0x06, 1}, Case{0x0D, 7}, Case{0x12, 7}, Case{0x13, 7}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode));
        set_video_mode(c.mode);
        set_cursor_position(0, 5, 1);
        write_char_attr(0, 0xDB, 0x01, 1);
        unsigned cell = c.mode == 0x12 ? 16 : 8;
        // Two rows up inside rows 3 to 9, columns 1 to 4. Rows 8 and 9 are the ones filled; row 5
        // receives the blank row 7.
        scroll_window_up(2, 0x07, 3, 1, 9, 4);
        EXPECT_EQ(read_dot(0, 8, uint16_t(3 * cell)), 1) << "row 5 moved to row 3";
        EXPECT_EQ(read_dot(0, 8, uint16_t(5 * cell)), 0);
        EXPECT_EQ(read_dot(0, 8, uint16_t(9 * cell)), c.fill_read) << "bottom rows filled";
        EXPECT_EQ(read_dot(0, 0, uint16_t(9 * cell)), 0) << "column 0 is outside";
        // One row down with fill colour 0: the block goes from row 3 to row 4 and row 3 is
        // blanked.
        scroll_window_down(1, 0, 3, 1, 9, 4);
        EXPECT_EQ(read_dot(0, 8, uint16_t(4 * cell)), 1);
        EXPECT_EQ(read_dot(0, 8, uint16_t(3 * cell)), 0);
    }
}

TEST_F(GraphicsServicesTest, TeletypeWritesInItsColourAndScrolls) {
    set_video_mode(0x04);
    // The bottom-right cell of 40 by 25, so a single character makes the cursor wrap and the
    // screen scroll.
    set_cursor_position(0, 24, 39);
    Registers r;
    r.ax = 0x0EDB;
    r.bx = 0x0002;
    bios_interrupt(0x10, r);
    uint8_t row = 0, column = 0;
    get_cursor_position(0, row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 0);
    // The block was written on row 24 and then moved up with everything else, so it is found on
    // row 23, and the new bottom row is blank.
    EXPECT_EQ(read_dot(0, 39 * 8, 23 * 8), 2) << "the screen scrolled once";
    EXPECT_EQ(read_dot(0, 39 * 8, 24 * 8), 0);
}
