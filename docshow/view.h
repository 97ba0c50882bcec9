// Display and navigation: the page view and its key loop.
#pragma once

#include <cstdint>

namespace docshow {

struct ColourScheme {
    uint8_t text_colour = 0x1F;
    uint8_t highlight_colour = 0x1E;
    uint8_t bar_colour = 0x70;
};

struct ViewState {
    uint16_t bottom_line = 0;
    uint16_t draw_pos = 1;
    uint8_t saved_attr = 0x07;
    uint8_t video_kind = 3;  // 1 monochrome, 2 colour without EGA/VGA, 3 EGA or VGA
    bool extended_key = false;
    uint8_t last_key = 0;
};

extern ColourScheme colours;
extern ViewState view;

[[noreturn]] void run_viewer(int argc, const char* const* argv);
uint8_t read_view_key();
void set_colour_scheme(int n);
void draw_title_bar();
void draw_row(int row, bool from_up_key = false);
void draw_page();
void blank_row(int row, uint8_t attr);  // 80 blanks from column 1
void draw_status_line();
void draw_position_indicator();
void scroll_view(bool up);
void goto_marker_target(uint16_t pos);
void jump_to_pick(int n);
void jump_by_menu_digit(uint8_t digit);
void dispatch_view_key(uint8_t key);  // one key of the page view, after upper-casing
[[noreturn]] void exit_viewer();

}  // namespace docshow
