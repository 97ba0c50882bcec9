// A sprite in the 16-colour planar modes: its four planes of 64 rows of 8 bytes written one at a
// time through the sequencer's map mask, combined with the screen by the graphics controller.
#include "pgmrun/pc/plane_registers.h"
#include "pgmrun/screen/sprite_layouts.h"

namespace pgmrun {

namespace {

constexpr uint16_t plane_image_rows = 64;
constexpr uint16_t plane_image_row_bytes = 8;
constexpr uint16_t plane_image_bytes = plane_image_rows * plane_image_row_bytes;
constexpr uint8_t write_mode_0 = 0;
constexpr uint8_t every_bit = 0xFF;

}  // namespace

void draw_planar_sprite(const SpriteImage& image, int16_t x, int16_t y, uint16_t pitch,
                        bool exclusive_or) {
    const uint16_t start = uint16_t(y * pitch + x / 8);
    set_graphics_register(graphics_register::mode, write_mode_0);
    set_graphics_register(graphics_register::function_select,
                          exclusive_or ? exclusive_or_function : replace_function);
    set_graphics_register(graphics_register::bit_mask, every_bit);
    for (uint16_t plane = 0; plane < 4; ++plane) {
        set_sequencer_register(sequencer_register::map_mask, uint8_t(1 << plane));
        // By exclusive-or each byte is read first, which loads the latches it is combined with.
        write_image_rows(image, uint16_t(plane * plane_image_bytes), start, plane_image_rows,
                         plane_image_row_bytes, pitch,
                         exclusive_or ? ImageWrite::through_latches : ImageWrite::replace);
    }
    set_sequencer_register(sequencer_register::map_mask, all_planes);
    set_graphics_register(graphics_register::function_select, replace_function);
}

}  // namespace pgmrun
