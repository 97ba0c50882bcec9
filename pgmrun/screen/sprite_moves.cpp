// Moving the selected sprite: to a point, or forward along the pen's heading with the whole way
// worked out first and the image drawn again only where it lands on other bytes.
#include <algorithm>

#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprites.h"

namespace pgmrun {

namespace {

// Whether the image of a sprite at (x, y) lies on other bytes of video memory than at (ox, oy).
bool lands_elsewhere(int16_t ox, int16_t oy, int16_t x, int16_t y) {
    if (screen.video_mode == 19) return x != ox || y != oy;
    if (screen.video_mode >= first_single_image_mode) return x / 8 != ox / 8 || y != oy;
    return x / 4 != ox / 4 || y / 2 != oy / 2;
}

}  // namespace

void sprite_move_to(int16_t x, int16_t y) {
    x = std::clamp(x, int16_t{0}, screen.pixel_width);
    y = std::clamp(y, int16_t{0}, screen.pixel_height);
    // Drawn again by exclusive-or, the image leaves its old place.
    if (screen.video_mode >= first_single_image_mode && screen.xor_mode != 0)
        draw_sprite(sprites.current_sprite, pen.pen_x, pen.pen_y);
    draw_sprite(sprites.current_sprite, x, y);
    pen.pen_x = x;
    pen.pen_y = y;
    pen.pen_frac_x = frac_half_pixel;
    pen.pen_frac_y = frac_half_pixel;
}

void sprite_forward(int16_t units) {
    const int16_t old_x = pen.pen_x, old_y = pen.pen_y;
    const int16_t step_x = sine_deg(pen.heading);
    const int16_t step_y = int16_t(-sine_deg(pen.heading + 90));
    sub_steps(pen.pen_x, pen.pen_frac_x, step_x, int32_t{units} * pen.x_steps, screen.pixel_width);
    sub_steps(pen.pen_y, pen.pen_frac_y, step_y, int32_t{units} * pen.y_steps, screen.pixel_height);
    if (!lands_elsewhere(old_x, old_y, pen.pen_x, pen.pen_y)) return;
    // CGA images are always drawn by exclusive-or, so drawing the old place again removes it;
    // without exclusive-or the planar and byte modes stamp the image where the sprite was.
    const bool removes_old = screen.video_mode < first_single_image_mode || screen.xor_mode != 0;
    if (removes_old) draw_sprite(sprites.current_sprite, pen.pen_x, pen.pen_y);
    draw_sprite(sprites.current_sprite, old_x, old_y);
}

}  // namespace pgmrun
