// The screen dumps: text rows, 40 columns, other pages, graphics modes.
#include <gtest/gtest.h>

#include <string>

#include "host/front_end.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"
#include "tests/machine/boot_fixture.h"

namespace {

// Checks the text, attribute and pixel dumps of the screen against what was put on it. The tests
// that need a screen boot an adapter, set a mode, then write cells or dots and take the dump, in
// that order. Cells are written straight into video memory here or through the BIOS functions, and
// line and count_lines pick the dump apart. A cell is two bytes, the character and then its
// attribute: row 1, column 79 of 80 columns starts at (80 + 79) * 2 = 318.
void put(uint16_t segment, uint16_t columns, int row, int column, uint8_t ch, uint8_t attr) {
    uint16_t offset = uint16_t((row * columns + column) * 2);
    machine::write_byte(segment, offset, ch);
    machine::write_byte(segment, uint16_t(offset + 1), attr);
}

// Skips one newline for each row before the wanted one. The row must exist: past the last newline,
// find gives npos, and npos + 1 wraps to 0, the top of the dump.
std::string line(const std::string& dump, int row) {
    size_t start = 0;
    for (int i = 0; i < row; ++i)
        start = dump.find('\n', start) + 1;
    return dump.substr(start, dump.find('\n', start) - start);
}

// Counts newlines, so a last row without one would not be counted.
size_t count_lines(const std::string& dump) {
    size_t n = 0;
    for (char c : dump)
        n += c == '\n';
    return n;
}

TEST(ScreenDump, TextRowsLoseTrailingBlanksOnly) {
    boot_with(machine::Adapter::vga);
    machine::set_video_mode(3);
    put(machine::colour_segment, 80, 0, 0, 'A', 0x1F);
    put(machine::colour_segment, 80, 0, 2, 'B', 0x07);
    put(machine::colour_segment, 80, 0, 5, 0x00, 0x07);  // character 0 shows as a blank
    // A character in the last column keeps the 79 blanks in front of it.
    put(machine::colour_segment, 80, 1, 79, 0xC9, 0x4E);
    put(machine::colour_segment, 80, 2, 3, 0x00, 0x07);
    put(machine::colour_segment, 80, 2, 1, 0x01, 0x07);
    put(machine::colour_segment, 80, 24, 0, 0xFF, 0x07);
    std::string text = host::screen_text_dump(machine::text_view());
    EXPECT_EQ(count_lines(text), 25u);
    EXPECT_EQ(line(text, 0), "A B");
    EXPECT_EQ(line(text, 1), std::string(79, ' ') + "\u2554");
    EXPECT_EQ(line(text, 2), " \u263A");
    EXPECT_EQ(line(text, 3), "");
    // Code FFh looks blank but becomes a no-break space, which is not stripped as a trailing
    // blank.
    EXPECT_EQ(line(text, 24), "\u00A0");
    EXPECT_EQ(text.back(), '\n');

    std::string attrs = host::screen_attr_dump(machine::text_view());
    EXPECT_EQ(count_lines(attrs), 25u);
    // Two hex digits a cell and nothing stripped: 80 cells give 160 digits.
    EXPECT_EQ(line(attrs, 0).size(), 160u);
    EXPECT_EQ(line(attrs, 0).substr(0, 6), "1f0707");
    // Digits 156 to 159 are cells 78 and 79: the untouched 07 and then 4E.
    EXPECT_EQ(line(attrs, 1).substr(156), "074e");
}

TEST(ScreenDump, FortyColumnModeDumpsFortyCells) {
    boot_with(machine::Adapter::vga);
    machine::set_video_mode(1);
    machine::set_cursor_position(0, 0, 39);
    machine::write_char_attr(0, 'Z', 0xAB, 1);
    std::string text = host::screen_text_dump(machine::text_view());
    EXPECT_EQ(line(text, 0), std::string(39, ' ') + "Z");
    std::string attrs = host::screen_attr_dump(machine::text_view());
    EXPECT_EQ(line(attrs, 0).size(), 80u);
    // Cell 39 starts at digit 39 * 2 = 78.
    EXPECT_EQ(line(attrs, 0).substr(78), "ab");
}

TEST(ScreenDump, MonochromeAndOtherPagesComeFromTheirMemory) {
    boot_with(machine::Adapter::mono);
    machine::set_video_mode(7);
    put(machine::mono_segment, 80, 3, 0, 'm', 0x70);
    std::string text = host::screen_text_dump(machine::text_view());
    EXPECT_EQ(line(text, 3), "m");
    EXPECT_EQ(line(host::screen_attr_dump(machine::text_view()), 3).substr(0, 2), "70");

    boot_with(machine::Adapter::vga);
    machine::set_video_mode(3);
    machine::set_cursor_position(1, 0, 0);
    machine::write_char_attr(1, 'p', 0x07, 1);
    // The p is on page 1 while page 0 is shown, so the dump must stay empty until the page is
    // selected. text_view() is called anew for each dump to follow that change.
    EXPECT_EQ(line(host::screen_text_dump(machine::text_view()), 0), "");
    machine::select_display_page(1);
    EXPECT_EQ(line(host::screen_text_dump(machine::text_view()), 0), "p");
}

TEST(ScreenDump, GraphicsModeGivesANotice) {
    machine::TextView view;
    // The view is made by hand, so this test needs no booted machine.
    view.text_mode = false;
    EXPECT_EQ(host::screen_text_dump(view), "(graphics mode: no text page to show)\n");
    EXPECT_EQ(host::screen_attr_dump(view), "(graphics mode: no text page to show)\n");
}

}  // namespace

TEST(PixelDump, OneHexDigitAPixelOrTwoInThe256ColourMode) {
    boot_with(machine::Adapter::vga);
    EXPECT_EQ(host::pixel_dump(), "(text mode: no picture)\n");
    machine::set_video_mode(0x12);
    machine::write_dot(0, 0, 0, 0x0A);
    // The last dot of 640 x 480, which shows that both the final row and the final column are
    // dumped.
    machine::write_dot(0, 639, 479, 0x0F);
    std::string dump = host::pixel_dump();
    EXPECT_EQ(count_lines(dump), 480u);
    EXPECT_EQ(line(dump, 0), "a" + std::string(639, '0'));
    EXPECT_EQ(line(dump, 479), std::string(639, '0') + "f");
    machine::set_video_mode(0x13);
    machine::write_dot(0, 1, 0, 0xC4);
    dump = host::pixel_dump();
    EXPECT_EQ(count_lines(dump), 200u);
    // 320 dots of two digits make 640 characters. Dot 1 takes the third and fourth, which leaves
    // 636 zeros after it.
    EXPECT_EQ(line(dump, 0), "00c4" + std::string(636, '0'));
}
