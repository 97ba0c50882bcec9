// N:: character patterns over continuation lines, the key translation, the text grid, and fonts
// switched on from variables and refused.
#include <string>
#include <vector>

#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/dos/arena.h"
#include "pgmrun/screen/character_definitions.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

// Runs N: in its several forms and checks the tables, grid, cursor and keys it leaves behind.
// Character definitions need real program text, because the statement goes on to fetch lines for
// itself; the other forms need only an operand and the modifier letters. The tables are near-heap
// blocks made on first use and kept from one statement to the next, so later definitions add to
// earlier ones. The font tests build a small font in memory, hand it over in a variable and follow
// the cursor as it changes between cells and pixels.
class FontStatement : public ValuesFixture {
protected:
    // The program text from offset 0, its first line read as the statement loop reads it and
    // run as N: with the modifiers; the lines after it are there for the statement to take.
    void run_program_text(const std::string& text, StatementModifiers m = {}) {
        // The text goes to offset 0 and the length, line offset and end flag are set to match. A
        // flag left over from an earlier text that ran out would otherwise make the new one look
        // finished.
        machine::copy_to_far(program.program_segment, 0, text.data(), uint32_t(text.size()));
        program.program_length = uint16_t(text.size());
        program.next_line_offset = 0;
        program.end_of_program = false;
        last_error_message = nullptr;
        fetch_line();
        scan = uint16_t(scan + 2);  // past "N:"
        reset_statement_values();
        font_statement(statement_at_scan(m));
    }
    void run_n(std::string_view operand, StatementModifiers m) {
        // The letters go into the shared modifiers and stay there after the call, so each call
        // passes its full set.
        modifiers = m;
        run(font_statement, operand);
    }
    // The table starts at code 128 with 8 bytes a code: code 0x83 has its rows at offset 8 * 3 =
    // 24. A code below 128 would read in front of the table.
    static std::vector<uint8_t> pattern(uint8_t code) {
        std::vector<uint8_t> rows(8);
        for (int row = 0; row < 8; ++row)
            rows[size_t(row)] = near_byte(uint16_t(char_def_table + 8 * (code - 128) + row));
        return rows;
    }
    void set_mode(int mode) {
        put_line("m" + std::to_string(mode));
        screen_commands(statement_at_scan());
    }
    static constexpr StatementModifiers x{.x_flag = true};
    static constexpr StatementModifiers xs{.x_flag = true, .s_flag = true};
    static constexpr StatementModifiers h{.hold_flag = true};
    static constexpr StatementModifiers s{.s_flag = true};
};

TEST_F(FontStatement, ADefinitionGoesOnOverTheNextLines) {
    // Eight marks make a row, the leftmost being the highest bit: "....//.." is 00001100, or 0x0C.
    // The blank line, the indentation and the carriage return are passed over while rows are still
    // wanted.
    run_program_text(
        "N:\x80 //////// /....../ /./././. ....//.. ////....\n"
        "\n"
        "  ....//// /.../... ...//...\r\n"
        "T:after\n");
    EXPECT_EQ(message(), "");
    EXPECT_EQ(pattern(0x80),
              (std::vector<uint8_t>{0xFF, 0x81, 0xAA, 0x0C, 0xF0, 0x0F, 0x88, 0x18}));
    // The statement loop goes on with the line after the definition.
    fetch_line();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(near_ptr(layout::line_buffer))), "T:after");
    // The BIOS takes the patterns of codes 128 and above from the table.
    EXPECT_EQ(machine::read_word(0, 0x7C), char_def_table);
    EXPECT_EQ(machine::read_word(0, 0x7E), data_segment.segment);
}

TEST_F(FontStatement, CodesNotDefinedKeepTheirPatternsAndEarlierDefinitionsStay) {
    // The expected pattern is read from the ROM font, which shows that a new table starts as a
    // copy of it and not as zeros.
    const std::vector<uint8_t> box_line = [] {
        std::vector<uint8_t> rows(8);
        for (int row = 0; row < 8; ++row)
            rows[size_t(row)] =
                machine::read_byte(machine::rom::segment,
                                   uint16_t(machine::rom::font_8x8_high + 8 * (0xC4 - 128) + row));
        return rows;
    }();
    // Blanks between the rows are optional; 64 marks in one run are also eight rows.
    run_program_text("N:\x81" + std::string(64, '/') + "\n");
    run_program_text("N:\x82" + std::string(64, '.') + "\n");
    EXPECT_EQ(pattern(0x81), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(pattern(0x82), std::vector<uint8_t>(8, 0x00));
    EXPECT_EQ(pattern(0xC4), box_line);
}

TEST_F(FontStatement, DefinitionFaults) {
    struct Row {
        const char* name;
        std::string text;
        const char* message;
        std::vector<uint8_t> rows;  // of code 0x83 afterwards
    };
    const std::vector<uint8_t> blank(8, 0);
    const Row rows[] = {
        {"a code below 128", "N:A ////////\n", "syntax error     ", blank},
        {"an empty operand", "N:\n", "syntax error     ", blank},
        {"a mark that is none",
         "N:\x83 //////// ////x///\n",
         "syntax error     ",
         {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"the program ends first", "N:\x83 //////// ///", "", {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"a label line taken as marks",
         "N:\x83 ////////\n*more\n",
         "syntax error     ",
         {0xFF, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        // Code 0x83 is blanked first, so its rows afterwards show exactly what the faulty text
        // stored. A row is stored once its eight marks are complete: the full first row stays as
        // 0xFF and the broken second one stays 0.
        run_program_text("N:\x83" + std::string(64, '.') + "\n");
        run_program_text(row.text);
        EXPECT_EQ(message(), row.message) << row.name;
        EXPECT_EQ(pattern(0x83), row.rows) << row.name;
    }
}

TEST_F(FontStatement, KeyTranslation) {
    // The low byte of a key is what gets looked up: 0x41 is 'A' and becomes 'B', while 0x61, 'a',
    // has no pair and passes unchanged.
    run_n("65,66", x);  // the first table starts as no translation
    machine::push_key(0x1E41);
    machine::push_key(0x1E61);
    EXPECT_EQ(get_key(), 'B');
    EXPECT_EQ(get_key(), 'a');
    // A key whose low byte is 0 is looked up at 128 plus its high byte. For 0x4800 that is 128 +
    // 72 = 200, which this pair turns into 27.
    run_n("97 98; 200 27", x);  // pairs with and without commas and semicolons
    machine::push_key(0x1E61);
    machine::push_key(0x4800);
    EXPECT_EQ(get_key(), 'b');
    EXPECT_EQ(get_key(), 27);
    EXPECT_EQ(near_byte(uint16_t(key_translation + 'A')), 'B');  // kept without s
    // With s and no pairs, the table goes back to each code standing for itself.
    run_n("", xs);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(near_byte(uint16_t(key_translation + code)), code) << code;
    // The last number has no partner, which is the fault, but the pair before it has already been
    // stored.
    run_n("65,66; 67", x);
    EXPECT_EQ(message(), "syntax error     ");
    EXPECT_EQ(near_byte(uint16_t(key_translation + 'A')), 'B') << "pairs before the fault stay";
}

TEST_F(FontStatement, TablesThatFindNoRoom) {
    // Blocks of 64 bytes use up most of the heap quickly, then single bytes take the remains, so
    // that no table can find a place.
    while (heap_alloc(64) != 0) {
    }
    while (heap_alloc(1) != 0) {
    }
    run_program_text("N:\x80" + std::string(64, '/') + "\n");
    EXPECT_EQ(message(), "xspace error     ");
    // An offset of 0 stands for no table, so a failed request must leave it at 0 for the next
    // statement to try again.
    EXPECT_EQ(char_def_table, 0);
    run_n("65,66", x);
    EXPECT_EQ(message(), "xspace error     ");
    EXPECT_EQ(key_translation, 0);
}

TEST_F(FontStatement, TextGridPitchesOfAtLeastOne) {
    run_n("12,7", h);
    EXPECT_EQ(font.grid_row_pitch, 12);
    EXPECT_EQ(font.grid_col_pitch, 7);
    // Zero and negative pitches are both raised to 1.
    run_n("0 -3", h);
    EXPECT_EQ(font.grid_row_pitch, 1);
    EXPECT_EQ(font.grid_col_pitch, 1);
}

// Adds a font image to the N: helpers: a header of 32 bytes, then two bytes a glyph, an advance
// and one row of dots. With 96 glyphs that is 32 + 192 = 224 bytes, and a variable even one byte
// smaller is refused.
class FontSwitch : public FontStatement {
protected:
    // A 96-glyph font of one byte and one row a glyph, every advance 4, in the string t$.
    void SetUp() override {
        FontStatement::SetUp();
        font_bytes.assign(32 + 96 * 2, 0);
        font_bytes[0] = 'f';
        font_bytes[2] = 5;  // column pitch
        font_bytes[3] = 9;  // line height
        font_bytes[4] = 1;
        font_bytes[5] = 1;
        for (size_t glyph = 0; glyph < 96; ++glyph) {
            font_bytes[32 + glyph * 2] = 4;
            font_bytes[32 + glyph * 2 + 1] = 0xFF;
        }
    }
    void put_in_string(const std::vector<uint8_t>& bytes, size_t capacity) {
        // D: runs for every call, so t$ gets new storage even when a font in its old storage is
        // switched on. The bytes are copied straight in because the font contains NULs, which a
        // text assignment couldn't carry.
        dimension("t$(" + std::to_string(capacity) + ")");
        std::memcpy(near_ptr(record_data(record_named("t$"))), bytes.data(),
                    std::min(bytes.size(), capacity));
    }
    std::vector<uint8_t> font_bytes;
};

TEST_F(FontSwitch, OnFromAStringWithColoursAndOffAgain) {
    set_mode(19);
    put_line("g3,2");
    screen_commands(statement_at_scan());
    put_in_string(font_bytes, font_bytes.size());
    run_n("t$, 12 13,14", s);
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(font_active());
    EXPECT_EQ(font.font_colours[1], 12);
    EXPECT_EQ(font.font_colours[2], 13);
    EXPECT_EQ(font.font_colours[3], 14);
    EXPECT_EQ(font.line_height, 9);
    // The grid takes its pitches from the font, 9 for the lines and 5 for the columns.
    EXPECT_EQ(font.grid_row_pitch, 9);
    EXPECT_EQ(font.grid_col_pitch, 5);
    EXPECT_EQ(screen.cursor_type, 127);
    // Switching on turns the cell position into pixels: column 3 * 8 = 24 and row 2 * 8 = 16.
    EXPECT_EQ(screen.cursor_col, 24);
    EXPECT_EQ(screen.cursor_row, 16);
    run_n("t$, 7", s);  // again while on: the cursor stays in pixels, colours 2 and 3 default
    EXPECT_EQ(screen.cursor_col, 24);
    EXPECT_EQ(font.font_colours[1], 7);
    EXPECT_EQ(font.font_colours[2], 2);
    // An empty operand switches the font off and divides the position by 8 again, 24 to column 3
    // and 16 to row 2.
    run_n("", s);
    EXPECT_FALSE(font_active());
    EXPECT_EQ(screen.cursor_col, 3);
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen.cursor_type, 95);
}

TEST_F(FontSwitch, OnFromAFarBlock) {
    set_mode(13);
    // One paragraph for the name in front and the font rounded up: (224 + 31) / 16 = 15
    // paragraphs, or 240 bytes.
    const uint16_t segment = machine::alloc_paragraphs(uint16_t((font_bytes.size() + 31) / 16));
    ASSERT_NE(segment, 0);
    machine::copy_to_far(segment, 16, font_bytes.data(), uint32_t(font_bytes.size()));
    // The assignment only creates the record, which is then turned into a far block.
    compute("b = 0");
    set_record(record_named("b"), var_type::far_block, 0, segment, uint16_t(font_bytes.size()));
    run_n("b", s);
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(font_active());
    EXPECT_EQ(font.font_segment, segment);
    EXPECT_EQ(font.font_offset, 16);
    // The file's size counts, not the room its block rounds up to.
    set_record(record_named("b"), var_type::far_block, 0, segment, uint16_t(font_bytes.size() - 1));
    run_n("b", s);
    EXPECT_EQ(message(), "font error       ");
    // Nor more than the block holds.
    set_record(record_named("b"), var_type::far_block, 0, segment, 0xFFFF);
    // The record now claims 65535 bytes, but the only block taken since is 4 paragraphs, or 64
    // bytes, too few for the font. The block's real size has to be what decides.
    machine::free_paragraphs(segment);
    ASSERT_NE(machine::alloc_paragraphs(4), 0);
    run_n("b", s);
    EXPECT_FALSE(font_active());
}

TEST_F(FontSwitch, Refusals) {
    std::vector<uint8_t> not_a_font = font_bytes;
    not_a_font[0] = 'F';
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t capacity;
        const char* operand;
        const char* message;
    };
    // The short row gives t$ 223 bytes where 224 are needed. The operand that names no variable
    // gives no message, yet it switches the font off like the others.
    const Row rows[] = {
        {"a number", font_bytes, font_bytes.size(), "n", "variable error   "},
        {"not 'f' first", not_a_font, not_a_font.size(), "t$", "font error       "},
        {"a glyph short", font_bytes, font_bytes.size() - 1, "t$", "font error       "},
        {"no variable at all", font_bytes, font_bytes.size(), "(1)", ""},
    };
    compute("n = 1");
    for (const Row& row : rows) {
        set_mode(19);
        // A good font is switched on first, so that each row shows a refusal ending a font in use
        // and not merely failing to start one.
        put_in_string(font_bytes, font_bytes.size());
        run_n("t$", s);
        ASSERT_TRUE(font_active());
        put_line("g0,3");  // the grid's row 3 is pixel row 27, inside text row 3
        screen_commands(statement_at_scan());
        put_in_string(row.bytes, row.capacity);
        run_n(row.operand, s);
        EXPECT_EQ(message(), row.message) << row.name;
        EXPECT_FALSE(font_active()) << row.name;
        // The font was on: the cursor is a cell again, not a pixel read as one.
        EXPECT_EQ(screen.cursor_col, 0) << row.name;
        EXPECT_EQ(screen.cursor_row, 3) << row.name;
    }
}

TEST_F(FontSwitch, AFontWhoseVariableIsGivenOtherStorageIsForgotten) {
    set_mode(19);
    put_line("g3,2");
    screen_commands(statement_at_scan());
    put_in_string(font_bytes, font_bytes.size());
    run_n("t$", s);
    ASSERT_TRUE(font_active());
    // Each glyph advances the cursor by its 4 pixels, from 24 to 28 and then to 32.
    put_char('a');
    EXPECT_EQ(screen.cursor_col, 28);
    compute("t$ = \"f\"");  // new text in the same storage: still the font
    put_char('a');
    EXPECT_EQ(screen.cursor_col, 32);
    // New storage ends the font at the next character. Pixel column 32 is cell 4, and the BIOS
    // then moves one cell on, to 5.
    dimension("t$(300)");
    put_char('a');  // typed by the BIOS, in the cell the cursor was in
    EXPECT_FALSE(font_active());
    EXPECT_EQ(screen.cursor_col, 5);
    EXPECT_EQ(screen.cursor_row, 2);
}

TEST_F(FontSwitch, NothingInATextMode) {
    put_in_string(font_bytes, font_bytes.size());
    // No graphics mode was set, so a valid font is passed over without a message.
    run_n("t$", s);
    EXPECT_FALSE(font_active());
    EXPECT_EQ(message(), "");
}

}  // namespace
}  // namespace pgmrun
