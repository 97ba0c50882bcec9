// N: how characters look and how keys arrive: the pattern of a character 128..255 (no modifier),
// the key translation (x), the text grid of the screen command g (h), and a proportional font
// switched on from font data in a variable, or off (s). The first of x, h and s decides.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/character_definitions.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/font_variable.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint8_t first_definable = 128;
constexpr int marks_per_character = 64;

// code {'/' | '.' | ' '} - 64 marks, row by row from the top, each row from its left; a line
// that ends early goes on with the next program lines, which the definition takes for itself.
void define_character() {
    if (!open_char_def_table()) {
        report_error(message::xspace);
        return;
    }
    const uint8_t code = scan_char();
    if (code < first_definable) {
        report_error(message::syntax);
        return;
    }
    ++scan;
    uint8_t bits = 0;
    for (int marks = 0; marks < marks_per_character;) {
        const uint8_t c = scan_char();
        if (c == 0) {
            fetch_line();
            // At the end of the program the rows stored so far are all there is.
            if (program.end_of_program) return;
            continue;
        }
        ++scan;
        if (c == ' ') continue;
        if (c != '/' && c != '.') {
            report_error(message::syntax);
            return;
        }
        bits = uint8_t(bits << 1 | (c == '/'));
        if (++marks % 8 == 0) {
            define_char_row(code, uint8_t(marks / 8 - 1), bits);
            bits = 0;
        }
    }
}

// { [';'] source [','] target } - each pair read with eval_int; s starts from no translation.
void translate_keys(bool from_identity) {
    const TranslationTable table = open_key_translation();
    if (table == TranslationTable::no_room) {
        report_error(message::xspace);
        return;
    }
    if (from_identity || table == TranslationTable::made) reset_key_translation();
    for (;;) {
        skip_spaces();
        if (scan_char() == ';') ++scan;
        skip_spaces();
        if (scan_char() == 0) return;
        const int16_t source = eval_int();
        skip_spaces();
        if (scan_char() == ',') ++scan;
        const int16_t target = eval_int();
        if (source == limits::no_integer || target == limits::no_integer) {
            report_error(message::syntax);
            return;
        }
        translate_key(uint8_t(source), uint8_t(target));
    }
}

// row_pitch [','] col_pitch
void set_grid() {
    const int16_t row_pitch = eval_int();
    skip_spaces();
    if (scan_char() == ',') ++scan;
    set_text_grid(row_pitch, eval_int());
}

// [',' c1 [[','] c2 [[','] c3]]] - the colours of pixel values 1 to 3, as far as they are given.
void read_font_colours() {
    skip_spaces();
    if (scan_char() != ',') return;
    ++scan;
    for (int value = 1; value <= 3; ++value) {
        if (value > 1) {
            skip_spaces();
            if (scan_char() == ',') ++scan;
        }
        const int16_t colour = eval_int();
        if (colour == limits::no_integer) return;
        font.font_colours[value] = uint8_t(colour);
    }
}

// [variable [colours]] - on from the variable's font data; without a variable, off.
void switch_font(bool was_active) {
    switch_font_off();
    if (!graphics_mode()) return;
    // Off again, a cursor kept in pixels for the font would be read as cells.
    auto back_to_cells = [was_active] {
        if (was_active) cursor_to_cells();
    };
    skip_spaces();
    if (scan_char() == 0) {
        back_to_cells();
        screen.cursor_type = underscore_cursor;
        put_char(0);
        return;
    }
    FontData data;
    const FontVariable variable = read_font_variable(data);
    if (variable == FontVariable::none) {
        back_to_cells();
        put_char(0);
        return;
    }
    if (variable == FontVariable::no_data) {
        back_to_cells();
        report_error(message::variable);
        return;
    }
    if (!switch_font_on(data, was_active)) {
        back_to_cells();
        report_error(message::font);
        return;
    }
    read_font_colours();
}

}  // namespace

void font_statement(const Statement& statement) {
    scan = statement.operand;
    const StatementModifiers& m = statement.modifiers;
    if (m.x_flag) {
        translate_keys(m.s_flag);
    } else if (m.hold_flag) {
        set_grid();
    } else if (m.s_flag) {
        switch_font(font_active());
    } else {
        define_character();
    }
}

}  // namespace pgmrun
