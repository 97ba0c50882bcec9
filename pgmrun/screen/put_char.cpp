// The character output engine: characters and control codes in the window, scrolling, the printer
// echo.
#include "machine/bios/host_link.h"
#include "machine/bios/video.h"
#include "machine/hardware/printer.h"
#include "pgmrun/line/options.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

// Draws characters in the window and keeps the cursor inside it. put_char echoes a code to the
// printer if asked, hands it to a font in use, or else draws a glyph or carries out a control
// code. The cursor may leave the window by its top or bottom row during that step; two loops then
// bring it back, scrolling where allowed, before the BIOS cursor is set. All of it works on the
// shared screen state.
constexpr int16_t mode_256_colours = 19;

bool page_shown() {
    return screen.visual_page == screen.active_page;
}

uint8_t glyph_colour() {
    // Bit 7 means exclusive-or in the other graphics modes, so the background bits are masked off:
    // attribute 9Eh with xor_mode 0 draws in 0Eh, not combined with the dots.
    if (!graphics_mode() || screen.video_mode == mode_256_colours) return uint8_t(screen.text_attr);
    return uint8_t((screen.text_attr & 0x0F) | screen.xor_mode);
}

// Scrolled and cleared areas take the text colour in text modes and colour 0 in graphics.
uint8_t fill_attribute() {
    return !graphics_mode() ? uint8_t(screen.text_attr) : 0;
}

void echo_to_printer(uint8_t ch) {
    if (ch != 13 && ch != 10 && ch < 32) return;
    machine::printer_write(ch);
    // A carriage return brings its own line feed, so 13 followed by 10 sends two line feeds.
    if (ch == 13) machine::printer_write(10);
}

void scroll_down(uint8_t lines) {
    machine::scroll_window_down(lines, fill_attribute(), uint8_t(screen.win_top),
                                uint8_t(screen.win_left), uint8_t(screen.win_bottom),
                                uint8_t(screen.win_right));
}

void new_line() {
    screen.cursor_col = screen.win_left;
    screen.cursor_row = int16_t(screen.cursor_row + screen.line_step);
}

void home() {
    screen.cursor_col = screen.win_left;
    screen.cursor_row = screen.win_top;
}

// The BIOS cannot scroll a page that is not shown, so a hidden page is cleared with blanks.
void clear_window() {
    if (page_shown()) {
        scroll_window(0);
        return;
    }
    put_char(14);
    // One blank for each cell, 1000 in a 40 x 25 window. The last one wraps below the bottom row,
    // where put_char steps back without scrolling because the page is hidden.
    int cells = (screen.win_bottom - screen.win_top + 1) * (screen.win_right - screen.win_left + 1);
    for (int i = 0; i < cells; ++i)
        put_char(' ');
}

}  // namespace

void scroll_window(uint8_t lines) {
    machine::scroll_window_up(lines, fill_attribute(), uint8_t(screen.win_top),
                              uint8_t(screen.win_left), uint8_t(screen.win_bottom),
                              uint8_t(screen.win_right));
}

void put_char(uint8_t ch) {
    if (options.printer_echo) echo_to_printer(ch);
    if (font_in_use()) {
        font_put_char(ch);
        machine::note_activity();
        return;
    }
    // Codes 0 and 8 to 14 draw nothing. A drawn glyph goes on as code 9, which advances the cursor
    // and wraps it at the right edge.
    if ((ch >= 1 && ch <= 7) || ch >= 15) {
        machine::write_char_attr(uint8_t(screen.active_page), ch, glyph_colour(), 1);
        ch = 9;
    }
    switch (ch) {
        case 8:
            if (screen.cursor_col > screen.win_left) {
                --screen.cursor_col;
            } else {
                // From the left edge to the end of the row above; in the top row the second loop
                // below then scrolls the window down.
                screen.cursor_col = screen.win_right;
                --screen.cursor_row;
            }
            break;
        case 9:
            if (screen.cursor_col < screen.win_right) {
                ++screen.cursor_col;
            } else {
                new_line();
            }
            break;
        case 10:
            ++screen.cursor_row;
            break;
        case 11:
            --screen.cursor_row;
            break;
        case 12:
            clear_window();
            home();
            break;
        case 13:
            new_line();
            break;
        case 14:
            home();
            break;
        default:
            break;
    }
    // One row a pass: with line_step 3, a new line on bottom row 24 reaches 27 and scrolls three
    // times. A window one row high is cleared instead.
    while (screen.cursor_row > screen.win_bottom) {
        // With h the bottom line is overwritten instead.
        if (!screen.scroll_held && page_shown()) {
            scroll_window(screen.win_top == screen.win_bottom ? 0 : 1);
        }
        --screen.cursor_row;
    }
    // Upward moves scroll even while scroll_held is set.
    while (screen.cursor_row < screen.win_top) {
        if (page_shown()) scroll_down(1);
        ++screen.cursor_row;
    }
    machine::set_cursor_position(uint8_t(screen.active_page), uint8_t(screen.cursor_row),
                                 uint8_t(screen.cursor_col));
    machine::note_activity();
}

void put_text(const char* text) {
    for (; *text != '\0'; ++text)
        put_char(uint8_t(*text));
}

// A font's cursor is in pixels and placed by the font's own output.
void set_cursor(int16_t col, int16_t row) {
    if (font_active()) return;
    screen.cursor_col = col;
    screen.cursor_row = row;
    machine::set_cursor_position(uint8_t(screen.active_page), uint8_t(row), uint8_t(col));
}

// Also the colour of a font's pixel value 3.
void set_foreground(int16_t n) {
    font.font_colours[3] = uint8_t(n);
    if (screen.video_mode == mode_256_colours) {
        screen.text_attr = int16_t(n & 0xFF);
    } else {
        // The background in the high four bits is kept; the 256-colour mode above has none and
        // takes the whole byte.
        screen.text_attr = int16_t((n & 0x0F) | (screen.text_attr & 0xF0));
    }
}

void set_background(int16_t n) {
    constexpr int16_t last_mode_with_background = 16;
    if (screen.video_mode > last_mode_with_background) return;
    screen.text_attr = int16_t(((n << 4) & 0xF0) | (screen.text_attr & 0x0F));
}

}  // namespace pgmrun
