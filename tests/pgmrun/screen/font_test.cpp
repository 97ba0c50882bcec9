// Proportional fonts: the glyph renderer in every graphics mode, the font's own line ends and
// scrolling, and the checks of font data before a font is switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/bios/graphics_services.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"

#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

// Font data built in the test: every glyph blank with advance 0 until set_glyph draws it.
struct TestFont {
    std::vector<uint8_t> bytes;
    uint8_t row_bytes = 1;
    uint8_t rows = 2;
    bool extended = false;

    TestFont(uint8_t row_bytes_, uint8_t rows_, bool extended_ = false, uint8_t line_height = 10,
             uint8_t column_pitch = 6)
        : row_bytes(row_bytes_), rows(rows_), extended(extended_) {
        bytes.assign(font_header::bytes, 0);
        bytes[0] = 'f';
        bytes[2] = column_pitch;
        bytes[3] = line_height;
        bytes[4] = row_bytes;
        bytes[5] = rows;
        bytes[6] = extended ? 'E' : 0;
        bytes.resize(font_header::bytes + glyph_count() * glyph_size(), 0);
    }
    size_t glyph_count() const { return extended ? 256 : 96; }
    size_t glyph_size() const { return size_t(rows * row_bytes + 1); }
    // Each row a string of pixel values '0' to '3', left to right.
    void set_glyph(int code, uint8_t advance, const std::vector<std::string>& drawing) {
        size_t at = font_header::bytes + size_t(code - (extended ? 0 : 32)) * glyph_size();
        bytes[at] = advance;
        for (size_t r = 0; r < drawing.size(); ++r) {
            for (size_t c = 0; c < drawing[r].size(); ++c) {
                uint8_t& byte = bytes[at + 1 + r * row_bytes + c / 4];
                byte = uint8_t(byte | (drawing[r][c] - '0') << (6 - 2 * (c % 4)));
            }
        }
    }
};

class FontTest : public InterpreterFixture {
protected:
    void set_mode(int mode) {
        put_statement("TS:", "m" + std::to_string(mode));
        screen_commands(statement_at_scan());
    }
    // The font's bytes in the data segment, then switched on; false when refused.
    bool switch_on(const std::vector<uint8_t>& bytes, uint32_t storage = 0) {
        uint16_t at = heap_alloc(uint16_t(bytes.size() + 1));
        EXPECT_NE(at, 0);
        std::memcpy(near_ptr(at), bytes.data(), bytes.size());
        return switch_font_on(
            FontData{data_segment.segment, at, storage != 0 ? storage : uint32_t(bytes.size())},
            false);
    }
    static int dot(int x, int y) { return machine::read_dot(0, uint16_t(x), uint16_t(y)); }
    static void type(const std::string& text) {
        for (char c : text)
            put_char(uint8_t(c));
    }
};

// The colour a dot shows for font colour c in each mode.
int mode_colour(int mode, int c) {
    switch (mode) {
        case 4:
            return c & 3;
        case 6:
            return c & 1;
        case 17:
            return c != 0 ? 1 : 0;
        case 19:
            return c;
        default:
            return c & 15;
    }
}

TEST_F(FontTest, GlyphPixelsReplaceTheDotsUnderThemInEveryMode) {
    TestFont f(2, 2);
    // Seven pixels over two rows, across a byte boundary at x 16 for every layout.
    f.set_glyph('A', 7, {"1230012", "0321003"});
    const std::vector<std::string> drawing = {"1230012", "0321003"};
    for (int mode : {4, 6, 13, 14, 16, 17, 18, 19}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        set_mode(mode);
        // What stands there before: dots of colour 15 under the glyph and beside it.
        for (int x = 10; x < 20; ++x) {
            machine::write_dot(0, uint16_t(x), 7, 15);
            machine::write_dot(0, uint16_t(x), 8, 15);
        }
        const int background = dot(10, 7);
        ASSERT_TRUE(switch_on(f.bytes));
        font.font_colours[1] = 9;
        font.font_colours[2] = 4;
        font.font_colours[3] = 14;
        screen.cursor_col = 13;
        screen.cursor_row = 7;
        put_char('A');
        EXPECT_EQ(screen.cursor_col, 20);
        for (int row = 0; row < 2; ++row) {
            for (int x = 10; x < 20; ++x) {
                const int column = x - 13;
                int value =
                    column >= 0 && column < 7 ? drawing[size_t(row)][size_t(column)] - '0' : 0;
                int want = value == 0 ? background : mode_colour(mode, font.font_colours[value]);
                EXPECT_EQ(dot(x, 7 + row), want) << "x " << x << " row " << row;
            }
        }
    }
}

TEST_F(FontTest, ExclusiveOrDrawsAndTakesAwayAgain) {
    TestFont f(1, 2);
    f.set_glyph('B', 4, {"1111", "2323"});
    for (int mode : {4, 6, 13, 16, 17, 18, 19}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        set_mode(mode);
        machine::write_dot(0, 21, 40, 1);
        ASSERT_TRUE(switch_on(f.bytes));
        screen.xor_mode = 0x80;
        screen.cursor_col = 20;
        screen.cursor_row = 40;
        put_char('B');
        EXPECT_NE(dot(20, 40), 0);
        EXPECT_EQ(dot(21, 40), mode_colour(mode, 1) ^ mode_colour(mode, 1));
        screen.cursor_col = 20;
        put_char('B');
        EXPECT_EQ(dot(20, 40), 0);
        EXPECT_EQ(dot(21, 40), mode_colour(mode, 1));
        EXPECT_EQ(dot(23, 41), 0);
        screen.xor_mode = 0;
    }
}

TEST_F(FontTest, TheAdvanceDrawsNoMoreThanTheGlyphRowHolds) {
    // One byte a row: four pixels, whatever the advance says; the next row's byte is not read
    // as more of this row.
    TestFont f(1, 2);
    f.set_glyph('C', 9, {"1111", "3333"});
    set_mode(13);
    ASSERT_TRUE(switch_on(f.bytes));
    screen.cursor_col = 0;
    screen.cursor_row = 0;
    put_char('C');
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dot(x, 0), 1) << x;
    for (int x = 4; x < 9; ++x)
        EXPECT_EQ(dot(x, 0), 0) << x;
    EXPECT_EQ(screen.cursor_col, 9);
}

TEST_F(FontTest, PixelsOffTheScreenAreNotDrawn) {
    TestFont f(2, 2);
    f.set_glyph('D', 0, {"11111111", "11111111"});
    set_mode(19);
    ASSERT_TRUE(switch_on(f.bytes));
    screen.cursor_col = 317;
    screen.cursor_row = 199;
    font_put_char('D');  // no wrap: its advance is 0
    EXPECT_EQ(dot(319, 199), 1);
    // Past the right edge and below the last row lie the bytes after the screen's.
    for (uint16_t at = 200 * 320; at < 202 * 320; ++at)
        EXPECT_EQ(machine::read_byte(machine::graphics_segment, at), 0) << at;
}

TEST_F(FontTest, AGlyphMayEndOnTheWindowsRightEdge) {
    TestFont f(1, 1, false, 9);
    f.set_glyph('E', 4, {"1111"});
    set_mode(19);
    put_statement("TS:", "v2,5,3,10");
    screen_commands(statement_at_scan());
    ASSERT_TRUE(switch_on(f.bytes));
    EXPECT_EQ(screen.cursor_col, 16);
    EXPECT_EQ(screen.cursor_row, 24);
    type("EEEEEEEE");  // eight glyphs of 4 pixels fill columns 2..5 (pixels 16 to 47) exactly
    EXPECT_EQ(screen.cursor_col, 48);
    EXPECT_EQ(screen.cursor_row, 24);
    EXPECT_EQ(dot(47, 24), 1);
    put_char('E');  // the ninth starts the next line
    EXPECT_EQ(screen.cursor_col, 20);
    EXPECT_EQ(screen.cursor_row, 33);
    EXPECT_EQ(dot(16, 33), 1);
}

TEST_F(FontTest, NewLinesScrollTheWindowUnlessHeld) {
    TestFont f(1, 8, false, 10);
    f.set_glyph('F', 4, {"1111", "1111", "1111", "1111", "1111", "1111", "1111", "1111"});
    set_mode(16);  // 14-line character rows
    ASSERT_TRUE(switch_on(f.bytes));
    put_char(12);
    EXPECT_EQ(screen.cursor_row, 0);
    // The window's rows 0..24 reach pixel row 349; a line of 10 may start at row 339.
    screen.cursor_row = 330;
    put_char('F');
    put_char(13);
    EXPECT_EQ(screen.cursor_row, 340 - 14);
    EXPECT_EQ(screen.cursor_col, 0);
    EXPECT_EQ(dot(0, 330 - 14), 1) << "the window scrolled up a character row";
    screen.scroll_held = true;
    screen.cursor_row = 330;
    put_char(13);
    EXPECT_EQ(screen.cursor_row, 326);
    EXPECT_EQ(dot(0, 330 - 28), 0) << "held: no second scroll";
    screen.scroll_held = false;
}

TEST_F(FontTest, ControlsAndCodesBelowTheFirstGlyph) {
    TestFont f(1, 1);
    f.set_glyph('G', 5, {"1"});
    set_mode(19);
    ASSERT_TRUE(switch_on(f.bytes));
    screen.cursor_col = 40;
    screen.cursor_row = 20;
    for (uint8_t code : {0, 8, 9, 10, 11, 27})
        put_char(code);
    EXPECT_EQ(screen.cursor_col, 40);
    EXPECT_EQ(screen.cursor_row, 20);
    put_char('G' + 128);  // a 96-glyph font takes codes 128 and above as their low seven bits
    EXPECT_EQ(screen.cursor_col, 45);
    put_char(14);
    EXPECT_EQ(screen.cursor_col, 0);
    EXPECT_EQ(screen.cursor_row, 0);
}

TEST_F(FontTest, AnExtendedFontDrawsItsGlyphZero) {
    TestFont f(1, 1, true);
    f.set_glyph(0, 3, {"1"});
    f.set_glyph(200, 6, {"01"});
    set_mode(13);
    ASSERT_TRUE(switch_on(f.bytes));
    EXPECT_EQ(font.first_char, 0);
    screen.cursor_col = 0;
    screen.cursor_row = 0;
    put_char(0);
    put_char(200);
    EXPECT_EQ(screen.cursor_col, 9);
    EXPECT_EQ(dot(0, 0), 1);
    EXPECT_EQ(dot(4, 0), 1);
}

TEST_F(FontTest, EraseTakesBackTheGlyphBeforeTheCursor) {
    TestFont f(1, 2);
    f.set_glyph('H', 3, {"111", "101"});
    set_mode(4);
    ASSERT_TRUE(switch_on(f.bytes));
    screen.cursor_col = 0;
    screen.cursor_row = 16;
    type("HH");
    font_erase_char('H');
    EXPECT_EQ(screen.cursor_col, 3);
    EXPECT_EQ(dot(3, 16), 0);
    EXPECT_EQ(dot(0, 16), 1);
    font_erase_char('H');
    font_erase_char('H');  // at the window's left edge: nothing
    EXPECT_EQ(screen.cursor_col, 0);
    EXPECT_EQ(dot(0, 16), 0);
}

TEST_F(FontTest, TheCursorIsGlyph127DrawnByExclusiveOr) {
    TestFont f(1, 1);
    f.set_glyph(127, 4, {"3333"});
    set_mode(19);
    ASSERT_TRUE(switch_on(f.bytes));
    EXPECT_EQ(screen.cursor_type, 127);
    screen.cursor_col = 8;
    show_cursor();
    EXPECT_EQ(dot(8, 0), 3);
    show_cursor();
    EXPECT_EQ(dot(8, 0), 0);
    screen.cursor_type = 32;  // not above the first glyph: no cursor
    show_cursor();
    EXPECT_EQ(dot(8, 0), 0);
}

TEST_F(FontTest, TheCursorTurnsToPixelsAndBackToItsCell) {
    TestFont f(1, 1);
    for (int mode : {13, 16, 18}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        set_mode(mode);
        put_statement("TS:", "g7,5");
        screen_commands(statement_at_scan());
        const int h = mode == 16 ? 14 : mode == 18 ? 16 : 8;
        ASSERT_TRUE(switch_on(f.bytes));
        EXPECT_EQ(screen.cursor_col, 56);
        EXPECT_EQ(screen.cursor_row, 5 * h);
        put_statement("TS:", "g2,1");  // the grid: 6 pixels a column, 10 a row
        screen_commands(statement_at_scan());
        EXPECT_EQ(screen.cursor_col, 12);
        EXPECT_EQ(screen.cursor_row, 10);
        cursor_to_cells();
        switch_font_off();
        EXPECT_EQ(screen.cursor_col, 1);
        EXPECT_EQ(screen.cursor_row, 10 / h);
    }
}

TEST_F(FontTest, FontDataThatIsNoFontIsRefused) {
    set_mode(19);
    TestFont f(2, 3);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t storage;
        bool accepted;
    };
    std::vector<uint8_t> wrong_letter = f.bytes;
    wrong_letter[0] = 'F';
    const std::vector<uint8_t> header_only(f.bytes.begin(), f.bytes.begin() + 32);
    TestFont extended(2, 3, true);
    std::vector<uint8_t> extended_as_96 = extended.bytes;
    extended_as_96.resize(f.bytes.size());
    const Row rows[] = {
        {"every glyph there", f.bytes, 0, true},
        {"more than the glyphs", f.bytes, uint32_t(f.bytes.size() + 100), true},
        {"the last glyph's last byte missing", f.bytes, uint32_t(f.bytes.size() - 1), false},
        {"the header alone", header_only, 0, false},
        {"shorter than a header", {'f', 0, 8, 8}, 0, false},
        {"no 'f' first", wrong_letter, 0, false},
        {"an extended font with 96 glyphs", extended_as_96, 0, false},
        {"an extended font with 256", extended.bytes, 0, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(switch_on(row.bytes, row.storage), row.accepted) << row.name;
        EXPECT_EQ(font_active(), row.accepted) << row.name;
        switch_font_off();
    }
}

TEST_F(FontTest, AModeChangeSwitchesTheFontOff) {
    TestFont f(1, 1);
    set_mode(13);
    ASSERT_TRUE(switch_on(f.bytes));
    set_mode(19);
    EXPECT_FALSE(font_active());
    EXPECT_EQ(screen.cursor_type, 95);
    // The same mode again with '?' clears nothing, and the cursor goes back to its cell.
    ASSERT_TRUE(switch_on(f.bytes));
    screen.cursor_col = 100;
    screen.cursor_row = 50;
    put_statement("TS:", "m19?");
    screen_commands(statement_at_scan());
    EXPECT_FALSE(font_active());
    EXPECT_EQ(screen.cursor_col, 12);
    EXPECT_EQ(screen.cursor_row, 6);
}

// A screen kept while the font was on and brought back with it off, or the other way round.
TEST_F(FontTest, TheScreensMemoryCopyGivesTheCursorBackInTheUnitsOfTheFontAsItIsNow) {
    TestFont f(1, 1);
    set_mode(4);
    put_statement("TS:", "g5,3");
    screen_commands(statement_at_scan());
    ASSERT_TRUE(switch_on(f.bytes));
    save_screen_to_memory();
    switch_font_off();
    screen.cursor_col = 0;
    screen.cursor_row = 0;
    restore_screen_from_memory();
    EXPECT_EQ(screen.cursor_col, 5);
    EXPECT_EQ(screen.cursor_row, 3);

    put_statement("TS:", "g6,2");
    screen_commands(statement_at_scan());
    save_screen_to_memory();
    ASSERT_TRUE(switch_on(f.bytes));
    restore_screen_from_memory();
    EXPECT_EQ(screen.cursor_col, 48);
    EXPECT_EQ(screen.cursor_row, 16);
    EXPECT_STREQ(last_error_message, nullptr);
}

}  // namespace
}  // namespace pgmrun
