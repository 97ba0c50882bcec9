// Interrupt 10h by registers, over the video services.
#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/bios/video_modes.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/speaker.h"
#include "machine/bios/graphics_services.h"

namespace machine {

namespace {

namespace bd = bios_data;

bool is_ega_or_vga() {
    return has_ega_or_vga(video().adapter);
}
bool is_vga() {
    return video().adapter == Adapter::vga;
}

// AH=0Eh on the displayed page: bell, backspace, line feed and carriage return act, every other
// character is written keeping the cell's attribute (in graphics modes in `graphics_colour`);
// the screen scrolls at the bottom, filled with the bottom cell's attribute or colour 0.
void teletype(uint8_t character, uint8_t graphics_colour) {
    const VideoModeInfo& info = current_mode_info();
    uint8_t page = displayed_page();
    uint8_t row = 0;
    uint8_t column = 0;
    get_cursor_position(page, row, column);
    switch (character) {
        case 7:
            bios_beep();
            return;
        case 8:
            if (column > 0) --column;
            break;
        case 10:
            ++row;
            break;
        case 13:
            column = 0;
            break;
        default:
            write_char_only(page, character, graphics_colour, 1);
            if (++column >= info.columns) {
                column = 0;
                ++row;
            }
    }
    if (row >= info.rows) {
        row = uint8_t(info.rows - 1);
        set_cursor_position(page, row, column);
        uint8_t fill = uint8_t(read_char_attr(page) >> 8);
        scroll_window_up(1, fill, 0, 0, row, uint8_t(info.columns - 1));
    }
    set_cursor_position(page, row, column);
}

bool set_mode(Registers& r) {
    set_video_mode(r.al());
    return true;
}

bool cursor_shape(Registers& r) {
    set_cursor_shape(r.ch(), r.cl());
    return true;
}

bool cursor_position(Registers& r) {
    set_cursor_position(r.bh(), r.dh(), r.dl());
    return true;
}

bool read_cursor(Registers& r) {
    uint8_t row = 0;
    uint8_t column = 0;
    get_cursor_position(r.bh(), row, column);
    r.set_dh(row);
    r.set_dl(column);
    r.cx = read_word(bd::segment, bd::cursor_shape);
    return true;
}

bool display_page(Registers& r) {
    select_display_page(r.al());
    return true;
}

bool scroll_up(Registers& r) {
    scroll_window_up(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
    return true;
}

bool scroll_down(Registers& r) {
    scroll_window_down(r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
    return true;
}

bool read_cell(Registers& r) {
    r.ax = read_char_attr(r.bh());
    return true;
}

bool write_cell(Registers& r) {
    write_char_attr(r.bh(), r.al(), r.bl(), r.cx);
    return true;
}

bool write_character(Registers& r) {
    write_char_only(r.bh(), r.al(), r.bl(), r.cx);
    return true;
}

bool write_dot_function(Registers& r) {
    write_dot(r.bh(), r.cx, r.dx, r.al());
    return true;
}

bool read_dot_function(Registers& r) {
    r.set_al(read_dot(r.bh(), r.cx, r.dx));
    return true;
}

bool teletype_output(Registers& r) {
    teletype(r.al(), r.bl());
    return true;
}

bool read_mode(Registers& r) {
    uint8_t keep = is_ega_or_vga() ? (read_byte(bd::segment, bd::ega_misc) & 0x80) : 0;
    r.set_al(uint8_t(video().mode | keep));
    r.set_ah(uint8_t(read_word(bd::segment, bd::video_columns)));
    r.set_bh(displayed_page());
    return true;
}

// AH=12h, the alternate select functions. BL=10h (EGA information) answers on EGA and VGA,
// BL=32h (video addressing) only on VGA.
bool alternate_select(Registers& r) {
    if (r.bl() == 0x10 && is_ega_or_vga()) {
        r.set_bh(current_mode_info().monochrome ? 1 : 0);
        r.set_bl(0x03);  // 256 KiB
        r.set_ch(0x00);  // feature bits
        r.set_cl(0x09);  // switches: enhanced colour display
        return true;
    }
    if (r.bl() == 0x32 && is_vga() && r.al() <= 1) {
        r.set_al(0x12);
        return true;
    }
    return false;
}

// AX=1A00h: display combination, VGA only.
bool display_combination(Registers& r) {
    if (!is_vga() || r.al() != 0x00) return false;
    r.set_al(0x1A);
    r.bx = current_mode_info().monochrome ? 0x0007 : 0x0008;
    return true;
}

// AX=1C00h: size of the video state buffer, VGA only; the answer AL=1Ch is what callers test.
bool video_state(Registers& r) {
    if (!is_vga() || r.al() != 0x00) return false;
    r.set_al(0x1C);
    return true;
}

struct VideoFunction {
    uint8_t ah;
    bool (*run)(Registers&);
};

const VideoFunction functions[] = {
    {0x00, set_mode},
    {0x01, cursor_shape},
    {0x02, cursor_position},
    {0x03, read_cursor},
    {0x05, display_page},
    {0x06, scroll_up},
    {0x07, scroll_down},
    {0x08, read_cell},
    {0x09, write_cell},
    {0x0A, write_character},
    {0x0B, cga_palette_interrupt},
    {0x0C, write_dot_function},
    {0x0D, read_dot_function},
    {0x0E, teletype_output},
    {0x0F, read_mode},
    {0x10, palette_interrupt},
    {0x12, alternate_select},
    {0x1A, display_combination},
    {0x1C, video_state},
};

}  // namespace

bool video_interrupt(Registers& regs) {
    for (const VideoFunction& function : functions) {
        if (function.ah != regs.ah()) continue;
        // A function that does not answer leaves every register as it was.
        Registers attempt = regs;
        if (!function.run(attempt)) return false;
        regs = attempt;
        return true;
    }
    return false;
}

}  // namespace machine
