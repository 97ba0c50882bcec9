// Setting video modes on each adapter.
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

uint8_t data_byte(uint16_t offset) {
    return read_byte(bd::segment, offset);
}
uint16_t data_word(uint16_t offset) {
    return read_word(bd::segment, offset);
}

// One expected outcome of a mode set. The page size is in bytes and larger than the visible text:
// 40 x 25 cells take 2000 bytes of 0800h (2048), and 80 x 25 take 4000 of 1000h (4096).
struct ModeRow {
    Adapter adapter;
    uint8_t mode;
    uint16_t columns;
    uint16_t page_size;
    int pages;
    uint16_t segment;
    uint16_t crtc_port;
    uint8_t mode_control;
    uint16_t cursor_shape;
};

}  // namespace

using VideoModeTest = BootedMachine;

TEST_F(VideoModeTest, PowerOnModeAndEquipmentFollowTheAdapter) {
    for (Adapter a : {Adapter::mono, Adapter::cga, Adapter::ega, Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        bool mono = a == Adapter::mono;
        EXPECT_EQ(data_byte(bd::video_mode), mono ? 7 : 3);
        // Bits 4 and 5 of the equipment word give the initial video mode: 30h for monochrome, 20h
        // for 80 x 25 colour.
        EXPECT_EQ(data_word(bd::equipment_word) & 0x30, mono ? 0x30 : 0x20);
        // A cleared text cell is a space (20h) with attribute 07h, stored as the word 0720h.
        EXPECT_EQ(read_word(mono ? mono_segment : colour_segment, 0), 0x0720);
    }
}

TEST_F(VideoModeTest, SettingATextModeFillsTheDataArea) {
    const ModeRow rows[] = {
        {Adapter::vga, 0, 40, 0x0800, 8, colour_segment, 0x3D4, 0x2C, 0x0607},
        {Adapter::vga, 1, 40, 0x0800, 8, colour_segment, 0x3D4, 0x28, 0x0607},
        {Adapter::vga, 2, 80, 0x1000, 8, colour_segment, 0x3D4, 0x2D, 0x0607},
        {Adapter::vga, 3, 80, 0x1000, 8, colour_segment, 0x3D4, 0x29, 0x0607},
        {Adapter::vga, 7, 80, 0x1000, 8, mono_segment, 0x3B4, 0x29, 0x0B0C},
        {Adapter::ega, 3, 80, 0x1000, 8, colour_segment, 0x3D4, 0x29, 0x0607},
        {Adapter::cga, 1, 40, 0x0800, 8, colour_segment, 0x3D4, 0x28, 0x0607},
        {Adapter::cga, 3, 80, 0x1000, 4, colour_segment, 0x3D4, 0x29, 0x0607},
        {Adapter::mono, 7, 80, 0x1000, 1, mono_segment, 0x3B4, 0x29, 0x0B0C},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << adapter_name(row.adapter) << " mode " << int(row.mode));
        boot_with(row.adapter);
        // Everything the mode set must reset is disturbed first: two cursors, the displayed page
        // and a cell. Without this the zeros expected below could simply be left over from
        // booting.
        set_cursor_position(0, 5, 6);
        set_cursor_position(3, 7, 8);
        select_display_page(1);
        write_word(row.segment, 0x0100, 0x4F41);
        set_video_mode(row.mode);

        EXPECT_EQ(data_byte(bd::video_mode), row.mode);
        EXPECT_EQ(data_word(bd::video_columns), row.columns);
        EXPECT_EQ(data_word(bd::video_page_size), row.page_size);
        EXPECT_EQ(data_word(bd::video_page_start), 0);
        // All eight cursor words must be cleared, even where the mode has fewer pages.
        for (int page = 0; page < 8; ++page) {
            EXPECT_EQ(data_word(uint16_t(bd::cursor_positions + 2 * page)), 0) << page;
        }
        EXPECT_EQ(data_word(bd::cursor_shape), row.cursor_shape);
        EXPECT_EQ(data_byte(bd::active_page), 0);
        EXPECT_EQ(data_word(bd::crtc_base_port), row.crtc_port);
        EXPECT_EQ(data_byte(bd::mode_control), row.mode_control);
        EXPECT_EQ(read_word(row.segment, 0x0100), 0x0720) << "cleared";
        // This is the last word of the last page, so the clearing must cover every page: 8 pages
        // of 1000h bytes end with the word at 7FFEh.
        EXPECT_EQ(read_word(row.segment, uint16_t(row.pages * row.page_size - 2)), 0x0720);

        // Every page exists, and the one past the last is refused.
        select_display_page(uint8_t(row.pages - 1));
        EXPECT_EQ(data_byte(bd::active_page), row.pages - 1);
        // Pages count from 0, so the number of pages is itself the first invalid page number. The
        // refusal shows as an unchanged active page.
        select_display_page(uint8_t(row.pages));
        EXPECT_EQ(data_byte(bd::active_page), row.pages - 1);

        Registers r;
        r.ax = 0x0F00;
        // Function 0Fh answers with the mode in AL, the columns in AH and the displayed page in
        // BH, which is still the last page selected above.
        ASSERT_TRUE(video_interrupt(r));
        EXPECT_EQ(r.al(), row.mode);
        EXPECT_EQ(r.ah(), row.columns);
        EXPECT_EQ(r.bh(), row.pages - 1);
    }
}

TEST_F(VideoModeTest, ModeWithBitSevenKeepsVideoMemory) {
    write_word(colour_segment, 0x0010, 0x1E41);
    // Bit 7 is a flag and not part of the mode number: 81h sets mode 1 without clearing. The data
    // area stores the plain 1 and keeps the flag in bit 7 of ega_misc, from which function 0Fh
    // puts 81h together again.
    set_video_mode(0x81);
    EXPECT_EQ(read_word(colour_segment, 0x0010), 0x1E41);
    EXPECT_EQ(data_byte(bd::video_mode), 1);
    EXPECT_NE(data_byte(bd::ega_misc) & 0x80, 0);
    Registers r;
    r.ax = 0x0F00;
    video_interrupt(r);
    EXPECT_EQ(r.al(), 0x81) << "read mode reports the kept memory";
    // The same mode without the flag clears the cell, so it was the flag that kept it.
    set_video_mode(0x01);
    EXPECT_EQ(read_word(colour_segment, 0x0010), 0x0720);
}

TEST_F(VideoModeTest, ModesTheAdapterLacksAreIgnored) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
    };
    const Case cases[] = {
        {Adapter::cga, 7},    {Adapter::cga, 0x0D}, {Adapter::ega, 0x13},
        {Adapter::vga, 0x14}, {Adapter::ega, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << adapter_name(c.adapter) << " mode " << int(c.mode));
        boot_with(c.adapter);
        uint8_t before = data_byte(bd::video_mode);
        // A refused mode must not clear the screen either, so a recognisable cell is planted where
        // the current mode displays its text.
        write_word(before == 7 ? mono_segment : colour_segment, 0, 0x1F41);
        set_video_mode(c.mode);
        EXPECT_EQ(data_byte(bd::video_mode), before);
        EXPECT_EQ(read_word(before == 7 ? mono_segment : colour_segment, 0), 0x1F41);
    }
}

TEST_F(VideoModeTest, GraphicsModesSetTheDataAreaAndClearTheirMemory) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t columns;
        uint16_t segment;
    };
    const Case cases[] = {
        {Adapter::cga, 4, 40, colour_segment},      {Adapter::cga, 6, 80, colour_segment},
        {Adapter::ega, 0x0D, 40, graphics_segment}, {Adapter::ega, 0x10, 80, graphics_segment},
        {Adapter::vga, 0x12, 80, graphics_segment}, {Adapter::vga, 0x13, 40, graphics_segment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << adapter_name(c.adapter) << " mode " << int(c.mode));
        boot_with(c.adapter);
        // The planted byte must become 0, because graphics memory is cleared to zeros and not to
        // the blank cell 0720h. Modes 4 and 6 use the same segment as colour text, the others the
        // graphics segment.
        write_byte(c.segment, 0x1234, 0x55);
        set_video_mode(c.mode);
        EXPECT_EQ(data_byte(bd::video_mode), c.mode);
        EXPECT_EQ(data_word(bd::video_columns), c.columns);
        EXPECT_EQ(read_byte(c.segment, 0x1234), 0);
        EXPECT_FALSE(text_view().text_mode);
    }
}

// Whatever mode a program asks the monochrome adapter for, it gets mode 7 set afresh.
TEST_F(VideoModeTest, MonochromeAdapterSetsModeSevenForEveryMode) {
    // 83h adds the keep-memory flag to a mode the adapter lacks: the mode still becomes 7, but the
    // flag is honoured and the planted cell survives.
    for (uint8_t mode : {0x00, 0x03, 0x04, 0x07, 0x13, 0x83}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(mode));
        boot_with(Adapter::mono);
        write_word(mono_segment, 0x0100, 0x7041);
        set_cursor_position(0, 5, 6);
        // Bit 5 of the start line hides the cursor, so the visible cursor expected below shows
        // that the mode set restored its shape.
        set_cursor_shape(0x20, 0);
        set_video_mode(mode);
        EXPECT_EQ(data_byte(bd::video_mode), 7);
        EXPECT_EQ(data_word(bd::video_columns), 80);
        EXPECT_EQ(data_word(bd::cursor_positions), 0);
        EXPECT_EQ(data_word(bd::cursor_shape), 0x0B0C);
        EXPECT_EQ(read_word(mono_segment, 0x0100), mode & 0x80 ? 0x7041 : 0x0720);
        TextView view = text_view();
        EXPECT_TRUE(view.text_mode);
        EXPECT_EQ(view.segment, mono_segment);
        EXPECT_TRUE(view.cursor_visible);
    }
}
