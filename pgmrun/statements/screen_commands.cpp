// T: with the s modifier: the operand is a list of screen commands, each a letter and (for most)
// integer arguments, separated by ';' or by nothing; *n( ... ) repeats the commands up to its
// ')' n times, one level deep. The commands themselves are in pgmrun/screen; this reads their
// arguments.
#include "pgmrun/screen/screen_commands.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

struct RepeatState {
    int16_t count = 0;
    uint16_t start = 0;
};

// [,] n - an argument after the first; eval_int's no_integer when none stands there.
int16_t next_argument() {
    skip_spaces();
    if (scan_char() == ',') ++scan;
    return eval_int();
}

bool ends_text(uint8_t c) {
    return c == 0 || c == ';' || c == ')';
}

// $variable: its value; false (nothing read) when no variable reference follows the '$'.
bool read_variable_text(ScreenCommandArguments& a) {
    uint16_t at = scan;
    uint16_t depth = values.stack_depth;
    ++scan;
    if (!parse_variable(false)) {
        scan = at;
        values.stack_depth = depth;
        return false;
    }
    StringRef value = pop_string();
    a.text = value.text;
    a.text_length = value.length;
    return true;
}

// text - no blank is skipped: "a Hello" writes a blank first.
void read_text(ScreenCommandArguments& a) {
    if (scan_char() == '$' && read_variable_text(a)) return;
    a.text = scan;
    while (!ends_text(scan_char()))
        ++scan;
    a.text_length = int16_t(scan - a.text);
}

// The arguments of the form, after the first; false when the first cannot be read.
bool read_arguments(ScreenArguments form, ScreenCommandArguments& a) {
    if (form == ScreenArguments::text) {
        read_text(a);
        return true;
    }
    if (form == ScreenArguments::own_letters) return true;
    skip_spaces();
    if (form == ScreenArguments::four_or_none && (scan_char() == ';' || scan_char() == 0)) {
        if (scan_char() == ';') ++scan;
        a.none = true;
        return true;
    }
    a.n[0] = eval_int();
    if (a.n[0] == limits::no_integer) return false;
    switch (form) {
        case ScreenArguments::one_or_two:
            skip_spaces();
            if (scan_char() == ',') {
                ++scan;
                a.n[1] = eval_int();
                a.second_given = true;
            }
            break;
        case ScreenArguments::two:
            a.n[1] = next_argument();
            break;
        case ScreenArguments::three:
            a.n[1] = next_argument();
            a.n[2] = next_argument();
            break;
        case ScreenArguments::four_or_none:
            for (int i = 1; i < 4; ++i)
                a.n[i] = next_argument();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

// { ( '*' n ['('] | letter arguments ) [')'] [';'] }
void screen_commands(const Statement& statement) {
    scan = statement.operand;
    RepeatState repeat;
    skip_spaces();
    while (scan_char() != 0) {
        uint8_t letter = to_lower(scan_char());
        ++scan;
        if (letter == '*') {
            skip_spaces();
            repeat.count = eval_int();
            if (repeat.count == limits::no_integer) {
                report_error(message::syntax);
                return;
            }
            if (scan_char() == '(') ++scan;
            repeat.start = scan;
        } else {
            const ScreenCommand* command = find_screen_command(letter);
            ScreenCommandArguments arguments;
            if (command == nullptr || !read_arguments(command->arguments, arguments)) {
                report_error(message::syntax);
                return;
            }
            command->run(arguments);
        }
        skip_spaces();
        if (scan_char() == ')') {
            ++scan;
            if (--repeat.count > 0) scan = repeat.start;
        }
        skip_spaces();
        if (scan_char() == ';') ++scan;
        skip_spaces();
    }
}

}  // namespace pgmrun
