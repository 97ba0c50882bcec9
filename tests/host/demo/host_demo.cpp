// A small program for the front-ends: draws colours and glyphs through the video BIOS and shows
// the key words of the keys it reads. The end-to-end cases of the front-ends run it headless;
// run it in a terminal to try the terminal front-end by hand.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/registers.h"
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/dos/process.h"

namespace {

constexpr uint8_t log_top = 19;
constexpr uint8_t log_bottom = 24;

uint16_t screen_columns() {
    return machine::text_view().columns;
}

// Text goes through int 10h: AH=02h places the cursor, AH=09h writes with an attribute.
void write_text(uint8_t row, uint8_t column, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
        machine::Registers regs;
        regs.ax = 0x0200;
        regs.dx = uint16_t(row << 8 | uint8_t(column + i));
        machine::bios_interrupt(0x10, regs);
        regs.ax = uint16_t(0x0900 | uint8_t(text[i]));
        regs.bx = attr;
        regs.cx = 1;
        machine::bios_interrupt(0x10, regs);
    }
}

// Int 16h AH=00h: waits for a key.
machine::KeyWord read_key() {
    machine::Registers regs;
    machine::bios_interrupt(0x16, regs);
    return regs.ax;
}

void draw_screen() {
    uint16_t columns = screen_columns();
    machine::set_cursor_position(0, 0, 0);
    machine::write_char_attr(0, ' ', 0x1F, columns);
    write_text(0, 1, columns > 40 ? "Host demo: keys show their key words, Esc ends" : "Host demo",
               0x1F);
    write_text(2, 1, "Colours (b: blink)", 0x07);
    for (uint8_t bg = 0; bg < 16; ++bg) {
        for (uint8_t fg = 0; fg < 16; ++fg) {
            machine::set_cursor_position(0, uint8_t(3 + bg / 2), uint8_t(1 + fg + (bg % 2) * 17));
            machine::write_char_attr(0, uint8_t("0123456789ABCDEF"[fg]), uint8_t(bg << 4 | fg), 1);
        }
    }
    for (uint8_t ch = 1; ch < 32; ++ch) {
        machine::set_cursor_position(0, 12, ch);
        machine::write_char_attr(0, ch, 0x0E, 1);
    }
    for (int ch = 0xB0; ch < 0xE0; ++ch) {
        machine::set_cursor_position(0, uint8_t(13 + (ch - 0xB0) / 32),
                                     uint8_t(1 + (ch - 0xB0) % 32));
        machine::write_char_attr(0, uint8_t(ch), 0x0B, 1);
    }
    write_text(15, 1, "\xC9\xCD\xCD\xCD\xBB \xDA\xC4\xC4\xC4\xBF \xDB\xDB\xB1\xB1\xB0\xB0", 0x0A);
    write_text(16, 1, "\xC8\xCD\xCD\xCD\xBC \xC0\xC4\xC4\xC4\xD9", 0x0A);
}

std::string hex_word(uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unsigned(word));
    return text;
}

std::string clock_text() {
    uint64_t ms = machine::clock_now_ms() % machine::ms_per_day;
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", unsigned(ms / 3600000),
                  unsigned(ms / 60000 % 60), unsigned(ms / 1000 % 60), unsigned(ms % 1000));
    return text;
}

// Polls the keyboard until a key comes, as programs that animate while they wait do.
void poll_for_key() {
    uint64_t start = machine::clock_now_ms();
    uint32_t checks = 0;
    while (!machine::key_available())
        ++checks;
    write_text(20, 1,
               "Polled " + std::to_string(checks) + " checks, " +
                   std::to_string(machine::clock_now_ms() - start) + " ms   ",
               0x07);
}

}  // namespace

int main(int argc, char** argv) {
    host::ProgramInfo info{
        "host_demo",
        "host_demo [host options] [MODE]",
        "Draws the colours and glyphs of the text screen through the video BIOS and shows the key "
        "word of every key read. b toggles blink, c changes the cursor (hidden, block, "
        "underline), p polls for the next key, d waits a second, s hands the terminal to a shell "
        "command for a second, e leaves through exit(3); Esc ends.",
        {},
        {.video_modes = true, .clock = true}};
    host::HostOptions options;
    std::vector<std::string> args = host::parse_host_options(argc, argv, info, options);
    std::printf("host_demo starting\n");
    host::start_front_end(options);
    if (!args.empty()) machine::set_video_mode(uint8_t(std::atoi(args[0].c_str())));
    draw_screen();
    bool blink = true;
    // Cursor shapes as start and end line: hidden (start below end), block, underline.
    constexpr uint8_t cursor_shapes[3][2] = {{14, 0}, {0, 7}, {6, 7}};
    size_t cursor_shape = 2;
    // The keys read scroll up through a window at the bottom of the screen.
    uint8_t right = uint8_t(screen_columns() - 1);
    machine::scroll_window_up(0, 0x1E, log_top, 1, log_bottom, right);
    for (uint32_t count = 1;; ++count) {
        machine::set_cursor_position(0, log_bottom, 1);
        machine::KeyWord key = read_key();
        machine::scroll_window_up(1, 0x1E, log_top, 1, log_bottom, right);
        write_text(log_bottom, 2,
                   "Key " + std::to_string(count) + ": " + hex_word(key) + " at " + clock_text(),
                   0x1E);
        if (key == 0x011B) machine::terminate(0);
        if (key == 0x3062) {  // b
            blink = !blink;
            machine::set_blink(blink);
        } else if (key == 0x2E63) {  // c
            cursor_shape = (cursor_shape + 1) % 3;
            machine::set_cursor_shape(cursor_shapes[cursor_shape][0],
                                      cursor_shapes[cursor_shape][1]);
        } else if (key == 0x1265) {  // e: an error exit that bypasses terminate()
            std::exit(3);
        } else if (key == 0x1970) {  // p
            poll_for_key();
        } else if (key == 0x2064) {  // d
            machine::delay_ms(1000);
        } else if (key == 0x1F73) {  // s: the terminal goes to a child and comes back
            machine::host_link().suspend();
            int status = std::system("echo child has the terminal; sleep 1");
            machine::host_link().resume();
            write_text(17, 1, "Child ended with " + std::to_string(status) + "   ", 0x07);
        }
    }
}
