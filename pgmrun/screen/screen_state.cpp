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

}  // namespace pgmrun
