// The screen commands b, e, f and x: text colours, the palette register of the foreground, the
// border, and erasing the window in a background colour.
#include "machine/bios/graphics_services.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/screen_commands.h"

namespace pgmrun {

namespace {

constexpr int16_t mode_256_colours = 19;

// The CGA's 320-dot modes keep the background in its colour select register.
bool cga_320_dot_mode() {
    return screen.video_mode == 4 || screen.video_mode == 5;
}

}  // namespace

// b n
void set_background_command(const ScreenCommandArguments& a) {
    const int16_t n = a.n[0];
    set_background(n);
    if (cga_320_dot_mode()) machine::set_cga_background(uint8_t(n & 0x1F));
}

// e n - unlike b, also in modes 17 and 18.
void erase_command(const ScreenCommandArguments& a) {
    const int16_t n = a.n[0];
    if (screen.video_mode != mode_256_colours) {
        screen.text_attr = int16_t(((n << 4) & 0xF0) | (screen.text_attr & 0x0F));
    }
    if (cga_320_dot_mode()) machine::set_cga_background(uint8_t(n & 0x1F));
    put_char(12);
}

// f n [, m] - with m, the foreground's palette register is loaded with colour value m.
void set_foreground_command(const ScreenCommandArguments& a) {
    set_foreground(a.n[0]);
    if (a.second_given) {
        machine::set_palette_register(uint8_t(screen.text_attr & 0x0F), uint8_t(a.n[1]));
    }
}

// x n - modes 13 to 16 load the overscan register instead of the CGA's border colour.
void border_command(const ScreenCommandArguments& a) {
    const int16_t n = a.n[0];
    if (screen.video_mode >= 13 && screen.video_mode <= 16) {
        machine::set_overscan(uint8_t(n));
    } else {
        machine::set_cga_background(uint8_t(n & 0x1F));
    }
}

}  // namespace pgmrun
