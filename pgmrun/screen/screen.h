// The text screen of the interpreter: screen state, the character output engine and the cursor.
#pragma once

#include <cstdint>

namespace pgmrun {

struct ScreenState {
    int16_t video_mode = 0;
    int16_t max_col = 39;
    int16_t max_row = 24;
    int16_t win_left = 0, win_right = 39, win_top = 0, win_bottom = 24;
    int16_t cursor_col = 0, cursor_row = 0;
    struct Window {
        int16_t win_left = 0, win_right = 39, win_top = 0, win_bottom = 24;
        int16_t cursor_col = 0, cursor_row = 0;
    } saved_window{};
    int16_t text_attr = 7;
    int16_t line_step = 1;
    int16_t active_page = 0;
    int16_t visual_page = 0;
    int16_t xor_mode = 0;  // 0, or xor_on while output is combined with the dots
    int16_t cursor_type = 1;
    int16_t cursor_end_line = 7;
    int16_t pixel_width = 0, pixel_height = 0;
    // The h modifier of the statement running: output below the window's bottom line overwrites
    // that line instead of scrolling the window.
    bool scroll_held = false;
};

extern ScreenState screen;

// The BIOS's exclusive-or bit, which output adds to the colours it draws with.
constexpr int16_t xor_on = 0x80;

// The cursor type a mode and a font switched off start with: an underline, which the graphics
// modes draw as the character '_'.
constexpr int16_t underscore_cursor = 95;

// Modes 4 and up draw dots, and text in them is drawn from character patterns.
inline bool graphics_mode() {
    return screen.video_mode >= 4;
}

void init_screen();  // start-up defaults, BIOS mode 0
// The window with the cursor in it, in the form the saved window keeps them.
ScreenState::Window current_window();
void make_current(const ScreenState::Window& window);
void put_char(uint8_t ch);
// Scrolls the window up by `lines` text rows, filled as cleared output is; 0 clears it.
void scroll_window(uint8_t lines);
void put_text(const char* text);
void set_cursor(int16_t col, int16_t row);
void set_foreground(int16_t n);
void set_background(int16_t n);
void show_cursor();
// The error prompt that start-up installs (see set_error_prompt).
void show_error_prompt(const char* heading, const char* program_line);

}  // namespace pgmrun
