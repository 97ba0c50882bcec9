// The screen command m: a video mode, with the screen's size in cells and pixels, the whole
// screen as the window and page 0; mode 5 is BIOS mode 4 with the second CGA palette.
#include "machine/bios/bios_data.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

namespace {

constexpr uint8_t monochrome_equipment_bit = 0x10;

struct ModeSize {
    int16_t columns, rows, pixel_width, pixel_height;
};

// Every number has a size: the modes the table does not name count as 80 x 25, 640 x 200.
ModeSize size_of_mode(int16_t mode) {
    switch (mode) {
        case 0:
        case 1:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 19:
            return ModeSize{40, 25, 320, 200};
        case 2:
        case 3:
            return ModeSize{80, 25, 320, 200};
        case 16:
            return ModeSize{80, 25, 640, 350};
        case 17:
        case 18:
            return ModeSize{80, 30, 640, 480};
        default:
            return ModeSize{80, 25, 640, 200};
    }
}

void whole_screen_window() {
    screen.win_left = 0;
    screen.win_top = 0;
    screen.win_right = screen.max_col;
    screen.win_bottom = screen.max_row;
}

// c or m after the number: the equipment byte names a colour or a monochrome adapter.
void set_equipment_adapter(bool monochrome) {
    namespace bd = machine::bios_data;
    uint8_t equipment = machine::read_byte(bd::segment, bd::equipment_word);
    equipment = uint8_t(monochrome ? equipment | monochrome_equipment_bit
                                   : equipment & ~monochrome_equipment_bit);
    machine::write_byte(bd::segment, bd::equipment_word, equipment);
}

}  // namespace

// m n [c | m | ?]
void set_video_mode(const ScreenCommandArguments& a) {
    const int16_t n = a.n[0];
    screen.cursor_type = underscore_cursor;
    const bool font_was_on = font_active();
    switch_font_off();
    uint8_t after = to_lower(scan_char());
    if (after == 'c' || after == 'm') {
        set_equipment_adapter(after == 'm');
        ++scan;
    } else if (after == '?') {
        ++scan;
        if (n == screen.video_mode) {
            // Nothing clears the screen and homes the cursor: a cursor the font kept in pixels
            // goes back to its cell.
            whole_screen_window();
            if (font_was_on) cursor_to_cells();
            return;
        }
    }
    ModeSize size = size_of_mode(n);
    screen.video_mode = n;
    screen.max_col = int16_t(size.columns - 1);
    screen.max_row = int16_t(size.rows - 1);
    screen.pixel_width = size.pixel_width;
    screen.pixel_height = size.pixel_height;
    whole_screen_window();
    screen.visual_page = screen.active_page = 0;
    machine::select_display_page(0);
    machine::set_video_mode(uint8_t(n == 5 ? 4 : n));
    put_char(12);
    if (n == 4 || n == 5) machine::select_cga_palette(n == 5 ? 1 : 0);
}

}  // namespace pgmrun
