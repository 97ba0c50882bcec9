// The interpreter's screen state and its start-up defaults.
#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "pgmrun/screen/character_definitions.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

ScreenState screen;

void init_screen() {
    screen = ScreenState{};
    font = FontState{};
    char_def_table = 0;
    machine::set_video_mode(0);
    // BIOS function 3 reports the shape kept in the data area: end line in the low byte.
    uint16_t shape =
        machine::read_word(machine::bios_data::segment, machine::bios_data::cursor_shape);
    screen.cursor_end_line = int16_t(shape & 0x0F);
}

ScreenState::Window current_window() {
    return ScreenState::Window{screen.win_left,   screen.win_right,  screen.win_top,
                               screen.win_bottom, screen.cursor_col, screen.cursor_row};
}

void make_current(const ScreenState::Window& w) {
    screen.win_left = w.win_left;
    screen.win_right = w.win_right;
    screen.win_top = w.win_top;
    screen.win_bottom = w.win_bottom;
    screen.cursor_col = w.cursor_col;
    screen.cursor_row = w.cursor_row;
}

}  // namespace pgmrun
