// The video adapter's ports and probes on each adapter.
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

// The three probes a program uses to tell EGA and VGA from older adapters.
bool probe_video_state(Registers r) {
    // Function 1Ch puts 0x1C in AL when it is supported. The registers come in by value, so each
    // probe works on its own copy.
    r.ax = 0x1C00;
    r.cx = 0x0007;
    bios_interrupt(0x10, r);
    return r.al() == 0x1C;
}

// Function 12h with BL = 32h is answered by 0x12 in AL. AL goes in as zero, so an unanswered call
// cannot look like success.
bool probe_video_addressing(Registers r) {
    r.ax = 0x1200;
    r.bx = 0x0032;
    bios_interrupt(0x10, r);
    return r.al() == 0x12;
}

bool probe_ega_information(Registers r) {
    r.ax = 0x1200;
    r.bx = 0x0010;
    // A value that an answer replaces: if CX still holds 0xFFFF afterwards, nobody answered.
    r.cx = 0xFFFF;
    bios_interrupt(0x10, r);
    return r.cx != 0xFFFF;
}

// BL carries the switch, 1 for blinking and 0 for bright backgrounds. The result tells whether the
// adapter's BIOS answered the call at all.
bool blink_by_interrupt(bool on) {
    Registers r;
    r.ax = 0x1003;
    r.bx = on ? 1 : 0;
    return bios_interrupt(0x10, r);
}

}  // namespace

struct VideoAdapterTest : BootedMachine {};

TEST_F(VideoAdapterTest, AdapterProbesAnswerPerAdapter) {
    struct Case {
        Adapter adapter;
        bool video_state, video_addressing, ega_information;
    };
    // Only the VGA answers all three, and the EGA answers just the last. The CGA and the
    // monochrome adapter look alike to these probes.
    const Case cases[] = {
        {Adapter::vga, true, true, true},
        {Adapter::ega, false, false, true},
        {Adapter::cga, false, false, false},
        {Adapter::mono, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        EXPECT_EQ(probe_video_state(Registers{}), c.video_state);
        EXPECT_EQ(probe_video_addressing(Registers{}), c.video_addressing);
        EXPECT_EQ(probe_ega_information(Registers{}), c.ega_information);
    }
}

TEST_F(VideoAdapterTest, UnansweredFunctionsLeaveTheRegisters) {
    boot_with(Adapter::cga);
    Registers r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    r.cx = 0xFFFF;
    // The call must report failure and also change nothing, because programs recognise an old
    // adapter by their registers coming back as they were.
    EXPECT_FALSE(bios_interrupt(0x10, r));
    EXPECT_EQ(r.ax, 0x1200);
    EXPECT_EQ(r.bx, 0x0010);
    EXPECT_EQ(r.cx, 0xFFFF);
}

// The blink switch lives in the attribute controller on EGA/VGA (interrupt 10h AX=1003h) and
// in the mode control register on CGA and the monochrome adapter (ports 3D8/3B8).
TEST_F(VideoAdapterTest, BlinkSwitchPerAdapter) {
    struct Case {
        Adapter adapter;
        bool interrupt_works;
        uint16_t mode_control_port;  // 0 when the adapter has none
    };
    const Case cases[] = {
        {Adapter::vga, true, 0},
        {Adapter::ega, true, 0},
        {Adapter::cga, false, 0x3D8},
        {Adapter::mono, false, 0x3B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        EXPECT_TRUE(text_view().blink);

        EXPECT_EQ(blink_by_interrupt(false), c.interrupt_works);
        // Blinking was on, so it goes off only where the interrupt is answered.
        EXPECT_EQ(text_view().blink, !c.interrupt_works);
        // Puts the switch back on, so that the port checks start from the same state on every
        // adapter.
        blink_by_interrupt(true);
        EXPECT_TRUE(text_view().blink);

        // 0x09 has the blink bit 0x20 clear. Both ports are written on every adapter, and only the
        // one the adapter owns may take effect.
        port_out(0x3D8, 0x09);
        port_out(0x3B8, 0x09);
        EXPECT_EQ(text_view().blink, c.mode_control_port == 0);
        // 0x29 is the same value with the blink bit set. EGA and VGA ignored the earlier writes,
        // so blinking is on there either way.
        port_out(c.mode_control_port == 0 ? 0x3D8 : c.mode_control_port, 0x29);
        EXPECT_TRUE(text_view().blink);

        set_blink(false);
        EXPECT_FALSE(text_view().blink);
        // The BIOS data area keeps a copy of the mode control value, which has to follow the
        // switch for programs that read it there.
        EXPECT_EQ(read_byte(bd::segment, bd::mode_control) & 0x20, 0);
        // Mode 7 is the monochrome adapter's text mode; the others use mode 3.
        set_video_mode(c.adapter == Adapter::mono ? 7 : 3);
        EXPECT_TRUE(text_view().blink) << "a mode set switches blinking back on";
    }
}

// A retrace wait as colour programs do it: wait while bit 0 is set, then until it is set.
TEST_F(VideoAdapterTest, StatusPortTogglesSoRetraceWaitsEnd) {
    struct Case {
        Adapter adapter;
        uint16_t live_port, dead_port;
    };
    const Case cases[] = {
        {Adapter::cga, 0x3DA, 0x3BA},
        {Adapter::vga, 0x3DA, 0x3BA},
        {Adapter::mono, 0x3BA, 0x3DA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        uint8_t first = port_in(c.live_port);
        uint8_t second = port_in(c.live_port);
        // Bits 0 and 3, the retrace bits, both change from one read to the next.
        EXPECT_EQ(first ^ second, 0x09);
        // One counter serves both loops and stops them at ten reads, so a status bit that got
        // stuck fails the test instead of hanging it.
        int reads = 0;
        while ((port_in(c.live_port) & 0x01) != 0 && reads < 10)
            ++reads;
        while ((port_in(c.live_port) & 0x01) == 0 && reads < 10)
            ++reads;
        EXPECT_LT(reads, 10);
        EXPECT_EQ(port_in(c.dead_port), 0xFF) << "the other group is not decoded";
    }
    boot_with(Adapter::vga);
    set_video_mode(7);
    // Two reads in a row differ because the status toggles, which a port nobody decodes would not
    // do.
    EXPECT_NE(port_in(0x3BA), port_in(0x3BA)) << "VGA in mode 7 answers on 3BA";
    EXPECT_EQ(port_in(0x3DA), 0xFF);
}

TEST_F(VideoAdapterTest, CrtcPortsMoveTheDisplayedPicture) {
    set_video_mode(3);
    // Registers 0Ch and 0Dh hold the high and low byte of the start address. It counts character
    // cells of two bytes, so 0x0800 becomes byte offset 0x1000.
    port_out(0x3D4, 0x0C);
    port_out(0x3D5, 0x08);
    port_out(0x3D4, 0x0D);
    port_out(0x3D5, 0x00);
    EXPECT_EQ(text_view().start_offset, 0x1000);
    port_out(0x3D4, 0x0A);
    // Bit 5 of the cursor start register hides the cursor.
    port_out(0x3D5, 0x20);
    EXPECT_FALSE(text_view().cursor_visible);
    EXPECT_EQ(port_in(0x3D5), 0x20);
    port_out(0x3D4, 0x0E);
    EXPECT_EQ(port_in(0x3D4), 0x0E);
}

TEST_F(VideoAdapterTest, PortsNobodyOwnsReadFFAndIgnoreWrites) {
    for (uint16_t port : {0x0000, 0x0201, 0x02F8, 0x0300, 0xFFFF}) {
        // The value written differs from 0xFF, so a port that stored it would be noticed.
        port_out(port, 0x12);
        EXPECT_EQ(port_in(port), 0xFF) << std::hex << port;
    }
}

TEST_F(VideoAdapterTest, DisplayedPictureComesFromVideoMemory) {
    set_video_mode(1);
    // Row 3, column 5 of a 40-column screen is cell 125, at byte 250; the low byte 0x2A is the
    // character and 0x4E its attribute.
    write_word(colour_segment, 2 * (40 * 3 + 5), 0x4E2A);
    TextView view = text_view();
    EXPECT_EQ(view.segment, colour_segment);
    EXPECT_EQ(view.columns, 40);
    EXPECT_EQ(view.rows, 25);
    EXPECT_FALSE(view.monochrome);
    // Addressed through the view's own segment and start offset, the way a renderer finds a cell.
    EXPECT_EQ(read_word(view.segment, uint16_t(view.start_offset + 2 * (40 * 3 + 5))), 0x4E2A);
    boot_with(Adapter::mono);
    view = text_view();
    EXPECT_EQ(view.segment, mono_segment);
    EXPECT_TRUE(view.monochrome);
    EXPECT_EQ(view.cell_lines, 14);
    EXPECT_EQ(view.cursor_start, 11);
    EXPECT_EQ(view.cursor_end, 12);
}
