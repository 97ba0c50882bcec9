// The layouts in which the modes draw a sprite set's images, each by direct writes into video
// memory; draw_sprite chooses one by the mode.
#pragma once

#include <cstdint>

#include "machine/hardware/memory.h"

namespace pgmrun {

// The bytes of the chosen sprite set.
struct SpriteImage {
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint8_t at(uint16_t index) const {
        return machine::read_byte(segment, uint16_t(offset + index));
    }
};

// How an image byte meets the byte of video memory it lands on.
enum class ImageWrite : uint8_t {
    replace,          // written over it
    cpu_xor,          // read, combined by exclusive-or, written back
    through_latches,  // read (the planes' bytes go to the latches), then written: the graphics
                      // controller's function combines the two
};

// `rows` rows of `row_bytes` image bytes from image offset `from` into segment A000 from offset
// `to`, `pitch` bytes a screen row; the offsets wrap inside the segment.
void write_image_rows(const SpriteImage& image, uint16_t from, uint16_t to, uint16_t rows,
                      uint16_t row_bytes, uint16_t pitch, ImageWrite how);

// Modes 13 to 16: the 64 x 64 image of four planes, one plane at a time through the map mask.
void draw_planar_sprite(const SpriteImage& image, int16_t x, int16_t y, uint16_t pitch,
                        bool exclusive_or);
// The other modes: cells of 32 rows in the interleaved banks at B800, alone or side by side and
// one above the other as sprite n arranges them, always by exclusive-or.
void draw_cga_sprite(const SpriteImage& image, int16_t n, int16_t x, int16_t y);

}  // namespace pgmrun
