// Adapter detection, direct writes, cursor shapes and the blink switch on the virtual PC.
#include <gtest/gtest.h>

#include "docshow/pc/screen_primitives.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"
#include "tests/machine/boot_fixture.h"

namespace docshow {
namespace {

// Detection has to follow every boot, because the segment and the snow setting would otherwise
// still describe the previous adapter.
void boot_and_detect(machine::Adapter adapter) {
    boot_with(adapter);
    detect_adapter();
}

TEST(ScreenPrimitives, AdapterDecidesSegmentAndRetraceWait) {
    const struct {
        machine::Adapter adapter;
        uint16_t segment;
        bool snow;
        bool ega_or_vga;
    } rows[] = {
        {machine::Adapter::mono, 0xB000, false, false},
        {machine::Adapter::cga, 0xB800, true, false},
        {machine::Adapter::ega, 0xB800, false, true},
        {machine::Adapter::vga, 0xB800, false, true},
    };
    for (const auto& row : rows) {
        boot_and_detect(row.adapter);
        EXPECT_EQ(video_segment, row.segment) << int(row.adapter);
        EXPECT_EQ(snow_check, row.snow) << int(row.adapter);
        EXPECT_EQ(is_colour_adapter(), row.segment == 0xB800) << int(row.adapter);
        // The mono row's last column is not checked; has_ega_or_vga is asked only on the colour
        // adapters.
        if (row.adapter != machine::Adapter::mono) {
            EXPECT_EQ(has_ega_or_vga(), row.ega_or_vga) << int(row.adapter);
        }
    }
}

TEST(ScreenPrimitives, WriteAtStoresCellsAndRunsOnIntoTheNextRow) {
    for (machine::Adapter adapter : {machine::Adapter::cga, machine::Adapter::mono}) {
        boot_and_detect(adapter);
        // Column 79 leaves room for two characters, so the c lands in column 1 of row 3. Rows are
        // 160 bytes long, which puts it at offset 320.
        write_at(79, 2, 0x1E, "abc");
        // The attribute is the high byte and the character the low one: 0x1E and 'a' (0x61) give
        // 0x1E61.
        EXPECT_EQ(machine::read_word(video_segment, 160 + 78 * 2), 0x1E61);
        EXPECT_EQ(machine::read_word(video_segment, 160 + 79 * 2), 0x1E62);
        EXPECT_EQ(machine::read_word(video_segment, 320), 0x1E63);
        // The cell after the c is still a blank in attribute 07, so the write stopped at the end
        // of the text.
        EXPECT_EQ(machine::read_word(video_segment, 322), 0x0720);
    }
}

TEST(ScreenPrimitives, CursorShapes) {
    boot_and_detect(machine::Adapter::mono);
    cursor_normal();
    EXPECT_EQ(machine::video().crtc.cursor_start, 12);
    EXPECT_EQ(machine::video().crtc.cursor_end, 13);
    boot_and_detect(machine::Adapter::vga);
    cursor_normal();
    EXPECT_EQ(machine::video().crtc.cursor_start, 6);
    EXPECT_EQ(machine::video().crtc.cursor_end, 7);
    cursor_hidden();
    // The start line lies beyond the end line, which leaves a VGA no cursor lines to draw.
    EXPECT_EQ(machine::video().crtc.cursor_start, 14);
    EXPECT_EQ(machine::video().crtc.cursor_end, 0);
}

TEST(ScreenPrimitives, BlinkSwitchByAdapterKind) {
    boot_and_detect(machine::Adapter::cga);
    set_background_blink(2, false);
    EXPECT_FALSE(machine::video().mode_control.blink);
    // On a CGA one register holds both the blink and the video enable bit, so switching blink must
    // not turn the picture off.
    EXPECT_TRUE(machine::video().mode_control.video_enabled);
    set_background_blink(2, true);
    EXPECT_TRUE(machine::video().mode_control.blink);
    boot_and_detect(machine::Adapter::vga);
    set_background_blink(3, false);
    // On the VGA the blink bit is in the attribute controller instead. Both directions are tested,
    // so the state after boot cannot satisfy the checks by itself.
    EXPECT_FALSE(machine::video().attribute.mode_control.blink);
    set_background_blink(3, true);
    EXPECT_TRUE(machine::video().attribute.mode_control.blink);
}

}  // namespace
}  // namespace docshow
