// G: drives the turtle pen with a list of one-letter commands.
#include <string>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/graphics_commands.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/sprite_variable.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// number | (expression) | name   A name chooses the sprite set its variable holds; false when no
// such variable stands there.
bool read_sprite_choice(GraphicsOperands& operands) {
    skip_spaces();
    if (is_digit(scan_char()) || scan_char() == '(') {
        operands.first = eval_int();
        return true;
    }
    operands.named = true;
    const bool chosen = choose_sprite_variable();
    reset_statement_values();
    return chosen;
}

// first [, second]   The comma is consumed only directly after the first argument; for `two`
// the second is read in any case.
bool read_operands(GraphicsArguments arguments, GraphicsOperands& operands) {
    if (arguments == GraphicsArguments::none) return true;
    if (arguments == GraphicsArguments::sprite) return read_sprite_choice(operands);
    operands.first = eval_int();
    if (arguments == GraphicsArguments::one) return true;
    operands.has_second = scan_char() == ',';
    if (operands.has_second) ++scan;
    if (arguments == GraphicsArguments::one_or_two && !operands.has_second) return true;
    operands.second = eval_int();
    return true;
}

// [name]   The first word names a picture file; without one the screen's memory copy is used.
void picture_statement(bool save) {
    std::string name;
    for (; scan_char() > ' '; ++scan)
        name += char(scan_char());
    if (name.empty()) {
        save ? save_screen_to_memory() : restore_screen_from_memory();
    } else {
        save ? save_screen_to_file(name) : load_screen_from_file(name);
    }
}

}  // namespace

// G: command { [;] command }   command: letter [arguments] | *n( | )
void graphics_statement(const Statement& statement) {
    scan = statement.operand;
    if (statement.modifiers.x_flag) {
        picture_statement(statement.modifiers.s_flag);
        return;
    }
    check_sprite_variable();
    if (!graphics_mode()) {
        report_error(message::mode);
        return;
    }
    start_drawing_checks();
    // One repeat level, as in the screen commands.
    uint16_t repeat_at = scan;
    int repeat_count = 0;
    while (scan_char() != 0) {
        const uint8_t letter = to_lower(scan_char());
        ++scan;
        if (letter == '*') {
            repeat_count = eval_int();
            if (scan_char() == '(') ++scan;
            repeat_at = scan;
        } else if (letter == ')') {
            if (--repeat_count > 0) scan = repeat_at;
        } else {
            const GraphicsCommand* command =
                letter >= 'a' && letter <= 'z' ? &graphics_commands[letter - 'a'] : nullptr;
            if (command == nullptr || command->run == nullptr) {
                report_error(message::syntax);
                return;
            }
            GraphicsOperands operands;
            if (!read_operands(command->arguments, operands)) {
                report_error(message::sprite);
                return;
            }
            command->run(operands);
        }
        normalise_heading();
        note_drawing_progress();
        skip_spaces();
        if (scan_char() == ';') ++scan;
        skip_spaces();
    }
}

}  // namespace pgmrun
