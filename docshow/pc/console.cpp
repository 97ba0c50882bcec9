// Text-console services over the machine's BIOS: mode, window, cursor, output in the current
// attribute, keyboard, delays, files and the printer.
#include "docshow/pc/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "machine/bios/keyboard.h"
#include "machine/bios/registers.h"
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/hardware/printer.h"
#include "machine/hardware/write_fully.h"

namespace docshow {

namespace {

// Gives the viewer a text console on top of the BIOS, along with output to a file or the printer.
// Window, attribute and a half-read key live in one ConsoleState, while the cursor position stays
// with the BIOS and is asked for when needed. Columns and rows count from 1 here and become
// 0-based in the BIOS calls. console_text_mode3 fetches the start attribute before it sets the
// mode, because that clears the screen the attribute is read from. Both kinds of output go through
// OutputChannel, and write_output picks the route.
struct ConsoleState {
    int left = 1, top = 1, right = 80, bottom = 25;  // window, screen columns and rows from 1
    uint8_t attr = 0x07;
    uint8_t start_attr = 0x07;
    bool start_attr_read = false;
    uint8_t pending_scan = 0;  // second byte of an extended key, not yet read
    bool scan_pending = false;
};

ConsoleState console;

constexpr uint8_t page = 0;

void cursor_at(int& column, int& row) {
    uint8_t r = 0, c = 0;
    machine::get_cursor_position(page, r, c);
    column = c + 1;
    row = r + 1;
}

// On the last window row the row number stays and the window scrolls up instead, its new blank
// line taking the current attribute.
void line_feed(int& row) {
    if (row < console.bottom) {
        ++row;
        return;
    }
    machine::scroll_window_up(1, console.attr, uint8_t(console.top - 1), uint8_t(console.left - 1),
                              uint8_t(console.bottom - 1), uint8_t(console.right - 1));
}

}  // namespace

// The attribute under the cursor when the program started, taken before anything is drawn.
uint8_t console_start_attr() {
    // Read once only: later the cell under the cursor may hold the viewer's own colours.
    if (!console.start_attr_read) {
        // The attribute is the high byte of the word, and the mask drops its top bit: 0x9F20 gives
        // 0x1F.
        console.start_attr = uint8_t((machine::read_char_attr(page) >> 8) & 0x7F);
        console.attr = console.start_attr;
        console.start_attr_read = true;
    }
    return console.start_attr;
}

void console_text_mode3() {
    console_start_attr();
    machine::Registers regs;
    // AH = 0 sets the mode and AL = 3 is 80-column colour text; bit 7 of AL is clear, so the
    // screen is wiped.
    regs.ax = 0x0003;
    machine::video_interrupt(regs);
    console.left = 1;
    console.top = 1;
    console.right = 80;
    console.bottom = 25;
    console.attr = console.start_attr;
}

// Changes the record only. The cursor stays where it was, possibly outside the new window, until
// console_goto moves it.
void console_set_window(int left, int top, int right, int bottom) {
    console.left = left;
    console.top = top;
    console.right = right;
    console.bottom = bottom;
}

// Scrolls the rows from the cursor to the window's bottom down by one, so the bottom row is lost
// and the rows above the cursor stay.
void console_insert_row() {
    int column = 0, row = 0;
    cursor_at(column, row);
    machine::scroll_window_down(1, console.attr, uint8_t(row - 1), uint8_t(console.left - 1),
                                uint8_t(console.bottom - 1), uint8_t(console.right - 1));
}

// The rows below the cursor move up over its row, and a blank one appears at the bottom of the
// window.
void console_delete_row() {
    int column = 0, row = 0;
    cursor_at(column, row);
    machine::scroll_window_up(1, console.attr, uint8_t(row - 1), uint8_t(console.left - 1),
                              uint8_t(console.bottom - 1), uint8_t(console.right - 1));
}

void console_goto(int column, int row) {
    // Two bases of 1 are taken off, the window's and the caller's: with left = 10, column 3
    // becomes BIOS column 11, the twelfth on the screen.
    machine::set_cursor_position(page, uint8_t(console.top - 1 + row - 1),
                                 uint8_t(console.left - 1 + column - 1));
}

int console_column() {
    int column = 0, row = 0;
    cursor_at(column, row);
    return column - console.left + 1;
}

void console_write(std::string_view text) {
    int column = 0, row = 0;
    cursor_at(column, row);
    for (char ch : text) {
        switch (uint8_t(ch)) {
            case 7:
                console_bell();
                break;
            case 8:
                if (column > console.left) --column;
                break;
            // A line feed keeps the column and a carriage return keeps the row, so a new line
            // needs both.
            case 10:
                line_feed(row);
                break;
            case 13:
                column = console.left;
                break;
            default:
                // The BIOS writes the character at its own cursor and does not advance it, so the
                // cursor is set before each one.
                machine::set_cursor_position(page, uint8_t(row - 1), uint8_t(column - 1));
                machine::write_char_attr(page, uint8_t(ch), console.attr, 1);
                // The wrap comes at once: filling the last cell of the window scrolls it without
                // waiting for another character.
                if (++column > console.right) {
                    column = console.left;
                    line_feed(row);
                }
        }
    }
    machine::set_cursor_position(page, uint8_t(row - 1), uint8_t(column - 1));
}

void console_write_number(unsigned value, int width) {
    char digits[16];
    // The width pads with blanks on the left but never cuts digits: with width 4, 7 gets three
    // blanks and 12345 keeps all five digits.
    std::snprintf(digits, sizeof digits, "%*u", width, value);
    console_write(digits);
}

// The BIOS teletype call sounds the bell for character 7 without moving the cursor.
void console_bell() {
    machine::Registers regs;
    regs.ax = 0x0E07;
    machine::video_interrupt(regs);
}

uint8_t console_attr() {
    return console.attr;
}
void console_set_attr(uint8_t attr) {
    console.attr = attr;
}

bool console_key_waiting() {
    // A parked scan code counts as waiting; otherwise a polling caller would leave half a key
    // behind.
    return console.scan_pending || machine::key_available();
}

// A key without a character takes two calls: Left arrives as 0x4B00, so the first call returns 0
// and the second 75, before the BIOS is asked for another key.
uint8_t console_read_key() {
    if (console.scan_pending) {
        console.scan_pending = false;
        return console.pending_scan;
    }
    machine::KeyWord key = machine::read_key();
    uint8_t ch = uint8_t(key & 0xFF);
    uint8_t scan = uint8_t(key >> 8);
    // E0 with a scan code comes from the enhanced keyboard's grey keys; it stands for "no
    // character".
    if (ch == 0 || (ch == 0xE0 && scan != 0)) {
        console.pending_scan = scan;
        console.scan_pending = true;
        return 0;
    }
    return ch;
}

void console_delay_ms(uint32_t ms) {
    machine::delay_ms(ms);
}

// Stands outside the unnamed namespace because the header declares the type; callers hold just a
// pointer to it.
struct OutputChannel {
    bool printer = false;
    int file = -1;  // every write goes to the file at once, so a full disk shows on it
};

namespace {
// The open functions hand out pointers to these two objects, so callers must not free them, and
// opening a second file closes the first.
OutputChannel printer_channel{true, -1};
OutputChannel file_channel;
}  // namespace

// A file that exists but may not be read counts as absent.
bool file_exists_for_reading(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

OutputChannel* open_printer_output() {
    return &printer_channel;
}

OutputChannel* open_file_output(const std::string& name) {
    // A run that ended early may have left the file open; it is finished now.
    close_output(&file_channel);
    // An existing file is emptied right here, so a question about replacing it has to come
    // earlier.
    file_channel.file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file_channel.file < 0) return nullptr;
    return &file_channel;
}

bool write_output(OutputChannel* channel, const uint8_t* bytes, size_t count) {
    if (!channel) return false;
    if (channel->printer) {
        for (size_t i = 0; i < count; ++i) {
            // Bytes before the failing one have already gone to the printer, so repeating the
            // whole call would send them twice.
            if ((machine::printer_write(bytes[i]) & machine::printer_status::selected) == 0) {
                return false;
            }
        }
        return true;
    }
    return channel->file >= 0 && machine::write_fully(channel->file, bytes, count);
}

void close_output(OutputChannel* channel) {
    if (!channel) return;
    if (channel->printer) return;
    if (channel->file >= 0) ::close(channel->file);
    // Makes a second close do nothing, instead of closing a descriptor number that may since
    // belong to another file.
    channel->file = -1;
}

uint8_t printer_status() {
    machine::Registers regs;
    regs.set_ah(0x02);
    regs.dx = 0;
    machine::bios_interrupt(0x17, regs);
    return regs.ah();
}

}  // namespace docshow
