// The BIOS video services on text pages.
#include <gtest/gtest.h>

#include <string>

#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;
namespace bd = bios_data;

namespace {

struct Screen {
    uint16_t segment;
    int columns;
};

// Covers the text modes only: 0 and 1 have 40 columns, 2, 3 and 7 have 80, and mode 7 lies in the
// monochrome segment.
Screen screen_of(uint8_t mode) {
    return Screen{mode == 7 ? mono_segment : colour_segment, mode <= 1 ? 40 : 80};
}

// A cell takes two bytes, character first, so the word reads as attribute << 8 | character. The
// page offset is in bytes: row 4, column 78 of an 80-column page lies at (4 * 80 + 78) * 2 = 796.
uint16_t cell(const Screen& s, int row, int column, int page_offset = 0) {
    return read_word(s.segment, uint16_t(page_offset + (row * s.columns + column) * 2));
}

// Each cell of the picture tells where it came from: character = 'A' + row, attribute = column.
uint16_t marker(int row, int column) {
    // Row 5, column 10 gives 0A46h. Characters run from 'A' to 'Y', so a marker can't be mistaken
    // for a filled cell, which holds a space.
    return uint16_t(column << 8 | ('A' + row));
}

void draw_markers(const Screen& s) {
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < s.columns; ++column) {
            write_word(s.segment, uint16_t((row * s.columns + column) * 2), marker(row, column));
        }
    }
}

// Rows and columns count from 0, and the bottom and right edges belong to the window.
struct ScrollCase {
    uint8_t mode;
    bool up;
    uint8_t lines;
    uint8_t top, left, bottom, right;
    uint8_t fill;
};

std::string describe(const ScrollCase& c) {
    return "mode " + std::to_string(c.mode) + (c.up ? " up " : " down ") + std::to_string(c.lines) +
           " lines, rows " + std::to_string(c.top) + "-" + std::to_string(c.bottom) + ", columns " +
           std::to_string(c.left) + "-" + std::to_string(c.right);
}

}  // namespace

struct VideoTextTest : BootedMachine {};

TEST_F(VideoTextTest, ScrollMovesTheWindowAndFillsWithTheAttribute) {
    const ScrollCase cases[] = {
        {0, true, 1, 0, 0, 24, 39, 0x07},   // whole 40-column screen
        {1, true, 3, 5, 10, 12, 30, 0x1E},  // inner window
        {1, false, 2, 5, 10, 12, 30, 0x4F},
        {3, true, 1, 0, 0, 24, 79, 0x07},
        {3, false, 24, 0, 0, 24, 79, 0x70},  // all but one line
        {3, true, 0, 2, 3, 20, 70, 0x17},    // 0 lines blanks the window
        {3, false, 0, 2, 3, 20, 70, 0x17},
        {3, true, 30, 2, 3, 4, 70, 0x2A},    // more lines than the window is high
        {3, false, 8, 10, 0, 10, 79, 0x31},  // one-line window
        {1, true, 1, 0, 30, 24, 79, 0x1F},   // right edge beyond 40 columns is clipped
        {7, true, 2, 1, 1, 23, 78, 0x70},
        {7, false, 5, 0, 40, 24, 79, 0x0F},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(describe(c));
        boot_with(c.mode == 7 ? Adapter::mono : Adapter::vga);
        set_video_mode(c.mode);
        Screen s = screen_of(c.mode);
        // The markers must be drawn after the mode set, which would clear them.
        draw_markers(s);
        if (c.up) {
            scroll_window_up(c.lines, c.fill, c.top, c.left, c.bottom, c.right);
        } else {
            scroll_window_down(c.lines, c.fill, c.top, c.left, c.bottom, c.right);
        }
        // The expected result is worked out on the clipped window: a right edge of 79 on a
        // 40-column screen becomes 39.
        int bottom = std::min<int>(c.bottom, 24);
        int right = std::min<int>(c.right, s.columns - 1);
        int height = bottom - c.top + 1;
        // A count of 0, or one above the height, is taken as the full height, which leaves no row
        // a source inside the window. With 30 lines on rows 2-4 the height is 3, and row 2 would
        // come from row 5.
        int lines = (c.lines == 0 || c.lines > height) ? height : c.lines;
        int mismatches = 0;
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < s.columns; ++column) {
                uint16_t expected = marker(row, column);
                bool inside = row >= c.top && row <= bottom && column >= c.left && column <= right;
                if (inside) {
                    // Scrolling up takes each row from below, scrolling down from above. For rows
                    // 5-12 moved up by 3, row 9 gets old row 12, while rows 10-12 have no source
                    // in the window and get the fill.
                    int from = c.up ? row + lines : row - lines;
                    expected = (from >= c.top && from <= bottom) ? marker(from, column)
                                                                 : uint16_t(c.fill << 8 | ' ');
                }
                // Only the first three wrong cells are printed, but the increment runs for each
                // wrong cell, so the final count is complete.
                if (cell(s, row, column) != expected && mismatches++ < 3) {
                    ADD_FAILURE() << "row " << row << " column " << column << ": " << std::hex
                                  << cell(s, row, column) << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(VideoTextTest, ScrollWorksOnTheDisplayedPage) {
    set_video_mode(1);
    select_display_page(2);
    Screen s = screen_of(1);
    // A 40-column page takes 0800h bytes, so page 2 starts at 1000h, and one row further is 40 * 2
    // bytes. The scroll call names no page and must find the displayed one itself.
    write_word(s.segment, 0x1000 + 40 * 2, 0x0741);  // page 2, row 1, column 0
    scroll_window_up(1, 0x07, 0, 0, 24, 39);
    EXPECT_EQ(read_word(s.segment, 0x1000), 0x0741);
}

TEST_F(VideoTextTest, WritesAtTheCursorLeaveTheCursorWhereItIs) {
    set_video_mode(3);
    Screen s = screen_of(3);
    set_cursor_position(0, 4, 78);
    // Three copies from column 78 fill columns 78 and 79 and then column 0 of row 5.
    write_char_attr(0, 'x', 0x1E, 3);
    EXPECT_EQ(cell(s, 4, 78), 0x1E78);
    EXPECT_EQ(cell(s, 4, 79), 0x1E78);
    EXPECT_EQ(cell(s, 5, 0), 0x1E78) << "a count past the row end goes on in the next row";
    uint8_t row = 0, column = 0;
    get_cursor_position(0, row, column);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 78);
    // The attribute passed here is 0, yet the cell must keep the 1Eh written before.
    write_char_only(0, 'y', 0, 1);
    EXPECT_EQ(read_char_attr(0), 0x1E79) << "character only keeps the attribute";
}

TEST_F(VideoTextTest, HiddenPagesAreWrittenWithoutShowing) {
    set_video_mode(3);
    Screen s = screen_of(3);
    set_cursor_position(1, 2, 3);
    write_char_attr(1, 'P', 0x2F, 1);
    EXPECT_EQ(cell(s, 2, 3, 0x1000), 0x2F50);
    EXPECT_EQ(cell(s, 2, 3), 0x0720) << "page 0 untouched";
    EXPECT_EQ(text_view().start_offset, 0);
    EXPECT_EQ(read_char_attr(1), 0x2F50);

    // Showing the page moves the start offset and also brings that page's own cursor into view, at
    // the position set while it was hidden.
    select_display_page(1);
    TextView view = text_view();
    EXPECT_EQ(view.start_offset, 0x1000);
    EXPECT_EQ(view.cursor_row, 2);
    EXPECT_EQ(view.cursor_column, 3);
    EXPECT_EQ(read_byte(bd::segment, bd::active_page), 1);
    EXPECT_EQ(read_word(bd::segment, bd::video_page_start), 0x1000);

    select_display_page(0);
    EXPECT_EQ(text_view().start_offset, 0);
}

TEST_F(VideoTextTest, CursorPositionsAreKeptPerPage) {
    set_video_mode(0);
    set_cursor_position(0, 10, 20);
    set_cursor_position(5, 1, 2);
    Registers r;
    r.ax = 0x0300;
    // BH selects page 5, which is not displayed. Its row 1 and column 2 come back in DH and DL as
    // 0102h, and CX holds the cursor shape, while the view goes on reporting page 0's cursor.
    r.bx = 0x0500;
    ASSERT_TRUE(video_interrupt(r));
    EXPECT_EQ(r.dx, 0x0102);
    EXPECT_EQ(r.cx, 0x0607);
    TextView view = text_view();
    EXPECT_EQ(view.columns, 40);
    EXPECT_EQ(view.cursor_row, 10);
    EXPECT_EQ(view.cursor_column, 20);
}

TEST_F(VideoTextTest, CursorShapeDecidesVisibility) {
    struct Case {
        uint8_t start, end;
        bool visible;
    };
    // The cursor is hidden when bit 5 of the start line is set or when the start lies below the
    // end, as in 14 to 0. Equal lines still show one, and the shape word is stored as given in
    // either case.
    const Case cases[] = {
        {6, 7, true},   {12, 13, true}, {0, 7, true},     {7, 7, true},
        {14, 0, false}, {9, 0, false},  {0x26, 7, false}, {0x20, 0x1F, false},
    };
    for (const Case& c : cases) {
        set_cursor_shape(c.start, c.end);
        TextView view = text_view();
        EXPECT_EQ(view.cursor_visible, c.visible) << int(c.start) << "," << int(c.end);
        EXPECT_EQ(read_word(bd::segment, bd::cursor_shape), c.start << 8 | c.end);
    }
}

TEST_F(VideoTextTest, TeletypeWritesAdvancesAndScrollsAtTheBottom) {
    set_video_mode(3);
    Screen s = screen_of(3);
    // Three different attributes tell the steps apart. 'A' keeps the 1Fh of the last cell and
    // moves to row 23 with the scroll; the cursor wraps to column 0, so the new line is filled
    // with the 1Eh found there and not with 1Fh.
    write_word(s.segment, (24 * 80 + 79) * 2, 0x1F20);
    write_word(s.segment, (24 * 80) * 2, 0x1E20);
    write_word(s.segment, (1 * 80) * 2, 0x0742);
    set_cursor_position(0, 24, 79);
    Registers r;
    r.ax = 0x0E41;
    ASSERT_TRUE(video_interrupt(r));
    EXPECT_EQ(cell(s, 23, 79), 0x1F41) << "written, then scrolled up";
    EXPECT_EQ(cell(s, 0, 0), 0x0742);
    EXPECT_EQ(cell(s, 24, 0), 0x1E20) << "the new line takes the attribute at the cursor";
    EXPECT_EQ(cell(s, 24, 79), 0x1E20);
    TextView view = text_view();
    EXPECT_EQ(view.cursor_row, 24);
    EXPECT_EQ(view.cursor_column, 0);
}
