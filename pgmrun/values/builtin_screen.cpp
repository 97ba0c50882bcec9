// The text cursor, the graphics pen and the video mode.
#include "pgmrun/values/builtins.h"

namespace pgmrun {

ScreenReadings screen_readings;

namespace {

bool push_ignoring_argument(int16_t value) {
    drop_argument();
    return push_number(value);
}

}  // namespace

bool builtin_xcr() {
    return push_ignoring_argument(*screen_readings.cursor_col);
}

bool builtin_ycr() {
    return push_ignoring_argument(*screen_readings.cursor_row);
}

bool builtin_xpx() {
    return push_ignoring_argument(*screen_readings.pen_x);
}

bool builtin_ypx() {
    return push_ignoring_argument(*screen_readings.pen_y);
}

bool builtin_mod() {
    return push_ignoring_argument(*screen_readings.video_mode);
}

}  // namespace pgmrun
