// The screen commands of T: with the s modifier: a table of them by letter, each with the form of
// the arguments the statement reads for it before it runs.
#pragma once

#include <cstdint>

namespace pgmrun {

enum class ScreenArguments : uint8_t {
    one,           // n
    one_or_two,    // n [, m]: the second only after a comma
    two,           // n [,] m
    three,         // n [,] m [,] k
    four_or_none,  // nothing before a ';' or the end, else n [,] m [,] k [,] l
    text,          // the text up to a ';', a ')' or the end, or a variable's value after '$'
    own_letters,   // letters the command reads itself
};

struct ScreenCommandArguments {
    int16_t n[4] = {0, 0, 0, 0};
    bool second_given = false;  // one_or_two: the comma and m were there
    bool none = false;          // four_or_none: nothing was there
    uint16_t text = 0;          // text: near offset of its first character
    int16_t text_length = 0;
};

struct ScreenCommand {
    uint8_t letter;  // lower case
    ScreenArguments arguments;
    void (*run)(const ScreenCommandArguments& arguments);
};

// The command of a letter (lower case), or nullptr when there is none.
const ScreenCommand* find_screen_command(uint8_t letter);

// The commands; each notes its syntax.
void write_at_cursor(const ScreenCommandArguments& a);
void set_background_command(const ScreenCommandArguments& a);
void set_cursor_type(const ScreenCommandArguments& a);
void delay_command(const ScreenCommandArguments& a);
void erase_command(const ScreenCommandArguments& a);
void set_foreground_command(const ScreenCommandArguments& a);
void go_to_command(const ScreenCommandArguments& a);
void line_step_command(const ScreenCommandArguments& a);
void set_video_mode(const ScreenCommandArguments& a);
void xor_command(const ScreenCommandArguments& a);
void pages_command(const ScreenCommandArguments& a);
void draw_box(const ScreenCommandArguments& a);
void set_window(const ScreenCommandArguments& a);
void move_cursor_keys(const ScreenCommandArguments& a);
void border_command(const ScreenCommandArguments& a);

}  // namespace pgmrun
