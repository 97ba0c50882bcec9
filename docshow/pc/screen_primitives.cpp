// Adapter detection, direct video-memory writes, cursor shapes and the blink switch.
#include "docshow/pc/screen_primitives.h"

#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"

namespace docshow {

// Finds the display adapter through BIOS calls and writes text straight into its memory, past the
// console's window, cursor and attribute. detect_adapter has to run before drawing, because it
// sets the state the rest depends on: video_segment decides where write_at stores and which cursor
// shape fits, and snow_check whether write_at waits before each cell.
uint16_t video_segment = machine::colour_segment;
bool snow_check = false;

namespace {

constexpr uint16_t cga_mode_port = 0x3D8;    // CGA mode control register
constexpr uint16_t cga_status_port = 0x3DA;  // CGA status: bit 0 display enable off, bit 3 vsync
constexpr uint8_t status_horizontal = 0x01;
constexpr uint8_t status_vertical = 0x08;
constexpr uint8_t cga_blink_on = 0x29;   // 80 columns, video on, blink
constexpr uint8_t cga_blink_off = 0x09;  // 80 columns, video on, bright backgrounds

machine::Registers video_call(machine::Registers regs) {
    machine::video_interrupt(regs);
    return regs;
}

// Stores are safe during a vertical retrace, or at the start of a horizontal one.
void wait_for_retrace() {
    if (machine::port_in(cga_status_port) & status_vertical) return;
    // Lets a horizontal retrace already under way pass, then waits for the next to begin, so the
    // store gets a whole interval and not the tail of one.
    while (machine::port_in(cga_status_port) & status_horizontal) {
    }
    while (!(machine::port_in(cga_status_port) & status_horizontal)) {
    }
}

void set_cursor_lines(uint8_t start, uint8_t end) {
    machine::Registers regs;
    regs.set_ah(0x01);
    regs.set_ch(start);
    regs.set_cl(end);
    video_call(regs);
}

}  // namespace

void detect_adapter() {
    machine::Registers regs;
    regs.set_ah(0x0F);
    regs = video_call(regs);
    // Mode 7 is monochrome text; other modes count as colour.
    if (regs.al() == 7) {
        video_segment = machine::mono_segment;
        snow_check = false;
    } else {
        video_segment = machine::colour_segment;
        snow_check = !has_ega_or_vga();
    }
}

bool is_colour_adapter() {
    return video_segment == machine::colour_segment;
}

// One positive probe is enough. A BIOS that knows the first or second call echoes the function
// number in AL.
bool has_ega_or_vga() {
    machine::Registers state;
    state.ax = 0x1C00;
    state.cx = 7;
    if (video_call(state).al() == 0x1C) return true;

    machine::Registers addressing;
    addressing.ax = 0x1200;
    addressing.set_bl(0x32);
    if (video_call(addressing).al() == 0x12) return true;

    machine::Registers info;
    info.set_ah(0x12);
    info.set_bl(0x10);
    // A BIOS without this call leaves CX alone, so a changed value shows that it was answered.
    info.cx = 0xFFFF;
    return video_call(info).cx != 0xFFFF;
}

void write_at(int column, int row, uint8_t attribute, std::string_view text) {
    // A row is 80 cells of two bytes: row 25, column 1 gives 3840. Text running past column 80
    // continues on the next row.
    uint16_t offset = uint16_t((row - 1) * 160 + (column - 1) * 2);
    for (char ch : text) {
        if (snow_check) wait_for_retrace();
        machine::write_word(video_segment, offset, uint16_t(attribute << 8 | uint8_t(ch)));
        offset = uint16_t(offset + 2);
    }
}

void cursor_normal() {
    // The cursor takes the bottom two scan lines of a character cell, which is 8 lines high on CGA
    // and 14 on monochrome.
    if (is_colour_adapter()) {
        set_cursor_lines(6, 7);
    } else {
        set_cursor_lines(12, 13);
    }
}

void cursor_hidden() {
    set_cursor_lines(14, 0);
}

void set_background_blink(uint8_t video_kind, bool on) {
    // Kinds other than 2 and 3 are left unchanged. With blinking off, the top attribute bit
    // selects bright backgrounds instead.
    if (video_kind == 2) {
        machine::port_out(cga_mode_port, on ? cga_blink_on : cga_blink_off);
    } else if (video_kind == 3) {
        machine::Registers regs;
        regs.ax = 0x1003;
        regs.set_bl(on ? 1 : 0);
        video_call(regs);
    }
}

}  // namespace docshow
