// The table of screen commands by letter, and what each one does.
#include "pgmrun/screen/screen_commands.h"

#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

using A = ScreenArguments;

// Ties each command letter to the form of its arguments and the function that runs it, for
// find_screen_command to search. The form must suit the fields of ScreenCommandArguments that the
// function reads, as nothing here checks the pair.
const ScreenCommand commands[] = {
    {'a', A::text, write_at_cursor},     {'b', A::one, set_background_command},
    {'c', A::one, set_cursor_type},      {'d', A::one, delay_command},
    {'e', A::one, erase_command},        {'f', A::one_or_two, set_foreground_command},
    {'g', A::two, go_to_command},        {'l', A::one, line_step_command},
    {'m', A::one, set_video_mode},       {'o', A::one, xor_command},
    {'p', A::one_or_two, pages_command}, {'r', A::three, draw_box},
    {'v', A::four_or_none, set_window},  {'w', A::own_letters, move_cursor_keys},
    {'x', A::one, border_command},
};

}  // namespace

const ScreenCommand* find_screen_command(uint8_t letter) {
    for (const ScreenCommand& command : commands) {
        // Upper case matches no row. The pointer leads into the constant table and is never to be
        // freed.
        if (command.letter == letter) return &command;
    }
    return nullptr;
}

}  // namespace pgmrun
