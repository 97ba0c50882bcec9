// Drawing a sprite in the layout of the mode: planes at A000 (modes 13 to 16), one plane of one
// bit a pixel on 16-row boundaries (mode 17), a byte a pixel (mode 19), else the CGA banks.
#include "machine/hardware/video_adapter.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprite_layouts.h"
#include "pgmrun/screen/sprites.h"

namespace pgmrun {

namespace {

constexpr uint16_t mode_13_row_bytes = 40;
constexpr uint16_t planar_row_bytes = 80;   // modes 14 to 16
constexpr uint16_t mode_17_band_rows = 16;  // its image starts on a band of 16 pixel rows
// 16 rows of 80 bytes, so a band starts at its number times this.
constexpr uint16_t mode_17_band_bytes = 1280;
constexpr uint16_t mode_17_row_bytes = 80;
constexpr uint16_t one_bit_image_rows = 64;
constexpr uint16_t one_bit_image_row_bytes = 8;
constexpr uint16_t mode_19_row_bytes = 320;
constexpr uint16_t byte_image_rows = 32;
constexpr uint16_t byte_image_row_bytes = 32;

}  // namespace

// Image rows lie packed one after another, so from runs straight on while to moves a whole pitch
// from row to row. Offsets are 16 bits and wrap within the segment. Nothing is clipped here: bytes
// past the right edge land at the left of the following pixel row.
void write_image_rows(const SpriteImage& image, uint16_t from, uint16_t to, uint16_t rows,
                      uint16_t row_bytes, uint16_t pitch, ImageWrite how) {
    for (uint16_t row = 0; row < rows; ++row) {
        for (uint16_t i = 0; i < row_bytes; ++i) {
            const uint16_t at = uint16_t(to + i);
            uint8_t value = image.at(from++);
            if (how != ImageWrite::replace) {
                // Read for every way but replace, even when the value is then written unchanged:
                // on planar adapters a read loads the latches that a write can be combined with.
                const uint8_t under = machine::read_byte(machine::graphics_segment, at);
                if (how == ImageWrite::cpu_xor) value ^= under;
            }
            machine::write_byte(machine::graphics_segment, at, value);
        }
        to = uint16_t(to + pitch);
    }
}

void draw_sprite(int16_t n, int16_t x, int16_t y) {
    if (n < 1 || n > last_sprite || sprites.data_offset == 0) return;
    const SpriteImage image{sprites.data_segment, sprites.data_offset};
    const bool exclusive_or = screen.xor_mode != 0;
    const ImageWrite how = exclusive_or ? ImageWrite::cpu_xor : ImageWrite::replace;
    switch (screen.video_mode) {
        case 13:
            draw_planar_sprite(image, x, y, mode_13_row_bytes, exclusive_or);
            return;
        case 14:
        case 15:
        case 16:
            draw_planar_sprite(image, x, y, planar_row_bytes, exclusive_or);
            return;
        case 17:
            // The division must come first, as it drops the rows within the band. For x = 20, y =
            // 40: 40 / 16 = 2, times 1280 is 2560, plus 20 / 8 = 2 gives 2562, so the image starts
            // at pixel column 16, row 32.
            write_image_rows(image, 0, uint16_t(y / mode_17_band_rows * mode_17_band_bytes + x / 8),
                             one_bit_image_rows, one_bit_image_row_bytes, mode_17_row_bytes, how);
            return;
        case 19:
            write_image_rows(image, 0, uint16_t(y * mode_19_row_bytes + x), byte_image_rows,
                             byte_image_row_bytes, mode_19_row_bytes, how);
            return;
        default:
            draw_cga_sprite(image, n, x, y);
            return;
    }
}

}  // namespace pgmrun
