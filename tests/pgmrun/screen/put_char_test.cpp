// The character output engine.
#include <gtest/gtest.h>

#include <string>

#include "machine/hardware/printer.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

// Sends characters through put_char and checks the screen text, the attributes and the cursor that
// result. Most tests set the fields of the shared screen state directly, usually through window(),
// then type and read rows back. Positions are pairs of column and row, counted from 0 over the
// whole screen and not from the window. The expected rows carry no trailing blanks, so a blank row
// reads as an empty string.
class PutCharTest : public InterpreterFixture {
protected:
    void type(const std::string& text) {
        for (char c : text)
            put_char(uint8_t(c));
    }
    // The order here is left, top, right, bottom. The cursor moves to the top left corner, so text
    // typed next starts inside the new window.
    void window(int left, int top, int right, int bottom) {
        screen.win_left = int16_t(left);
        screen.win_top = int16_t(top);
        screen.win_right = int16_t(right);
        screen.win_bottom = int16_t(bottom);
        set_cursor(int16_t(left), int16_t(top));
    }
    std::pair<int, int> cursor() const { return {screen.cursor_col, screen.cursor_row}; }
    // The BIOS call gives the row first; the pair is turned round so that it compares directly
    // with cursor().
    std::pair<int, int> bios_cursor() const {
        uint8_t row = 0, col = 0;
        machine::get_cursor_position(uint8_t(screen.active_page), row, col);
        return {col, row};
    }
};

TEST_F(PutCharTest, ControlCodesMoveTheCursorInsideTheWindow) {
    struct Row {
        const char* name;
        std::pair<int, int> from;
        uint8_t code;
        std::pair<int, int> to;
    };
    // Window columns 5..14, rows 3..8.
    const Row rows[] = {
        {"8 left", {7, 4}, 8, {6, 4}},
        {"8 at the left edge goes up a row", {5, 5}, 8, {14, 4}},
        {"9 right", {7, 4}, 9, {8, 4}},
        {"9 at the right edge is a new line", {14, 4}, 9, {5, 5}},
        {"10 down", {7, 4}, 10, {7, 5}},
        {"11 up", {7, 4}, 11, {7, 3}},
        {"13 new line", {9, 4}, 13, {5, 5}},
        {"14 home", {9, 6}, 14, {5, 3}},
        {"0 only places the cursor", {9, 6}, 0, {9, 6}},
        {"a glyph steps right", {9, 6}, 'A', {10, 6}},
    };
    // Window and cursor are set anew for each row, so no case depends on the one before. The
    // interpreter's own cursor and the BIOS cursor must both arrive at the same place.
    for (const Row& row : rows) {
        window(5, 3, 14, 8);
        set_cursor(int16_t(row.from.first), int16_t(row.from.second));
        put_char(row.code);
        EXPECT_EQ(cursor(), row.to) << row.name;
        EXPECT_EQ(bios_cursor(), row.to) << row.name;
    }
}

TEST_F(PutCharTest, GlyphsTakeTheTextColourAndWrapAtTheWindowEdge) {
    // The window is four columns wide, 2 to 5, so abcd fills its first row and ef starts the next,
    // leaving the cursor at column 4.
    window(2, 0, 5, 24);
    screen.text_attr = 0x1E;
    type("abcdef");
    EXPECT_EQ(screen_row(0), "  abcd");
    EXPECT_EQ(screen_row(1), "  ef");
    EXPECT_EQ(screen_attr(0, 2), 0x1E);
    EXPECT_EQ(cursor(), (std::pair<int, int>{4, 1}));
}

TEST_F(PutCharTest, TheBottomLineScrollsTheWindowOnly) {
    type("outside");
    window(0, 1, 39, 3);
    // The three words fill rows 1 to 3, and the last carriage return, given on the bottom row,
    // scrolls once: one is lost and the others move up.
    type("one\rtwo\rthree\r");
    EXPECT_EQ(screen_row(0), "outside");
    EXPECT_EQ(screen_row(1), "two");
    EXPECT_EQ(screen_row(2), "three");
    EXPECT_EQ(screen_row(3), "");
    EXPECT_EQ(cursor(), (std::pair<int, int>{0, 3}));
}

TEST_F(PutCharTest, AFullBottomLineScrollsBeforeTheCarriageReturnScrollsAgain) {
    set_cursor(0, 24);
    // The fortieth glyph wraps at once, not when the next character comes, so the line has already
    // moved to row 23 before the carriage return moves it to row 22.
    type(std::string(40, 'x'));
    EXPECT_EQ(screen_row(23), std::string(40, 'x'));
    EXPECT_EQ(cursor(), (std::pair<int, int>{0, 24}));
    put_char(13);
    EXPECT_EQ(screen_row(22), std::string(40, 'x'));
    EXPECT_EQ(screen_row(23), "");
}

TEST_F(PutCharTest, HoldKeepsOverwritingTheBottomLine) {
    screen.scroll_held = true;
    window(0, 0, 39, 1);
    // With scrolling held, the return on the bottom row goes back to the start of that same row.
    // The word third then covers five of the six letters of second, and its last d remains.
    type("first\rsecond\rthird");
    EXPECT_EQ(screen_row(0), "first");
    EXPECT_EQ(screen_row(1), "thirdd");
}

TEST_F(PutCharTest, BackspaceAtTheTopLeftScrollsTheWindowDown) {
    window(0, 2, 39, 4);
    type("top");
    set_cursor(0, 2);
    // There is no row above to step back to, so the contents move down one row and the cursor
    // takes the right edge of the emptied top row.
    put_char(8);
    EXPECT_EQ(cursor(), (std::pair<int, int>{39, 2}));
    EXPECT_EQ(screen_row(2), "");
    EXPECT_EQ(screen_row(3), "top");
}

TEST_F(PutCharTest, AOneLineWindowIsBlankedWhenItScrolls) {
    window(0, 5, 39, 5);
    type("line\r");
    EXPECT_EQ(screen_row(5), "");
    EXPECT_EQ(cursor(), (std::pair<int, int>{0, 5}));
}

TEST_F(PutCharTest, ClearingFillsTheWindowWithTheTextColour) {
    type("keep");
    window(10, 5, 19, 6);
    type("gone");
    screen.text_attr = 0x47;
    put_char(12);
    EXPECT_EQ(screen_row(0), "keep");
    EXPECT_EQ(screen_row(5), "");
    EXPECT_EQ(screen_attr(5, 10), 0x47);
    // Column 9 lies just outside the window and keeps its old attribute, which shows that the
    // clearing stops at the edge.
    EXPECT_EQ(screen_attr(5, 9), 0x07);
    EXPECT_EQ(cursor(), (std::pair<int, int>{10, 5}));
}

TEST_F(PutCharTest, OnAHiddenPageClearingWritesBlanksAndNothingScrolls) {
    screen.active_page = 1;
    type("hidden");
    screen.text_attr = 0x30;
    put_char(12);
    EXPECT_EQ(screen_row(0, 1), "");
    uint16_t page_size =
        machine::read_word(machine::bios_data::segment, machine::bios_data::video_page_size);
    // Page 1 begins one page size into colour memory, so the byte after that is the attribute of
    // its first cell.
    EXPECT_EQ(machine::read_byte(machine::colour_segment, uint16_t(page_size + 1)), 0x30);
    EXPECT_EQ(cursor(), (std::pair<int, int>{0, 0}));
    set_cursor(0, 24);
    type("bottom\rnext");
    EXPECT_EQ(screen_row(24, 1), "nextom");  // the hidden page does not scroll
}

TEST_F(PutCharTest, LineStepAddsRowsOnANewLine) {
    screen.line_step = 2;
    type("a\rb");
    EXPECT_EQ(screen_row(2), "b");
}

TEST_F(PutCharTest, PrinterEchoSendsTextAndLineEnds) {
    std::string path = ::testing::TempDir() + "pgmrun_printer.txt";
    std::remove(path.c_str());
    machine::set_printer_sink(path);
    options.printer_echo = true;
    // The carriage return is sent as a return and a line feed, codes 8 and 12 send nothing, and
    // code 10 sends a line feed alone.
    type("ab\r\x08\x0c\n");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[16] = {};
    size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(std::string(bytes, count), "ab\r\n\n");
}

TEST_F(PutCharTest, ColoursSetTheForegroundAndBackgroundHalves) {
    set_foreground(12);
    EXPECT_EQ(screen.text_attr, 0x0C);
    set_background(1);
    EXPECT_EQ(screen.text_attr, 0x1C);
    // Only the low four bits of 0x25 count, so the foreground becomes 5 and the background 1
    // stays, giving 0x15.
    set_foreground(0x25);
    EXPECT_EQ(screen.text_attr, 0x15);
    // In mode 19 the whole byte is the foreground colour, so 200 is stored uncut and setting a
    // background changes nothing.
    screen.video_mode = 19;
    set_foreground(200);
    EXPECT_EQ(screen.text_attr, 200);
    set_background(3);
    EXPECT_EQ(screen.text_attr, 200);
}

}  // namespace
}  // namespace pgmrun
