// A sprite in the CGA layout: cells of 16 row pairs, each pair 8 bytes of an even row and 8 of
// the odd row below it, exclusive-ored into the two banks at B800; the sprite's number chooses a
// cell or an arrangement of cells.
#include "machine/hardware/graphics_memory_layout.h"
#include "pgmrun/screen/sprite_layouts.h"
#include "pgmrun/screen/sprites.h"

namespace pgmrun {

namespace {

constexpr uint16_t cell_bytes = 256;
constexpr uint16_t row_pairs = 16;
constexpr uint16_t cell_row_bytes = 8;
constexpr uint16_t bank_rows_bytes = 8000;  // the 100 rows of one bank; an image wraps past them
constexpr uint16_t cell_below = 0x500;      // 32 pixel rows further down

// Cells 1 to 8 row by row, `columns` a row.
struct Arrangement {
    uint8_t columns = 1;
    uint8_t rows = 1;
    uint8_t cells[8] = {};
};

// Sprites 9 to 17, in order.
constexpr Arrangement arrangements[] = {
    {1, 2, {1, 5}},                    // 9
    {1, 2, {2, 6}},                    // 10
    {2, 1, {3, 4}},                    // 11
    {2, 1, {7, 8}},                    // 12
    {2, 2, {1, 2, 5, 6}},              // 13
    {2, 2, {3, 4, 7, 8}},              // 14
    {4, 1, {1, 2, 3, 4}},              // 15
    {4, 1, {5, 6, 7, 8}},              // 16
    {4, 2, {1, 2, 3, 4, 5, 6, 7, 8}},  // 17
};

void exclusive_or_into(uint16_t offset, uint8_t value) {
    machine::cga_byte(offset) ^= value;
}

void draw_cell(const SpriteImage& image, uint8_t cell, uint16_t at) {
    uint16_t from = uint16_t((cell - 1) * cell_bytes);
    for (uint16_t pair = 0; pair < row_pairs; ++pair) {
        if (at >= bank_rows_bytes) at = uint16_t(at - bank_rows_bytes);
        for (uint16_t i = 0; i < cell_row_bytes; ++i) {
            exclusive_or_into(uint16_t(at + i), image.at(from + i));
            exclusive_or_into(uint16_t(at + machine::cga_bank_bytes + i),
                              image.at(uint16_t(from + cell_row_bytes + i)));
        }
        from = uint16_t(from + 2 * cell_row_bytes);
        at = uint16_t(at + machine::cga_row_bytes);
    }
}

}  // namespace

void draw_cga_sprite(const SpriteImage& image, int16_t n, int16_t x, int16_t y) {
    const uint16_t start = uint16_t(y / 2 * machine::cga_row_bytes + x / 4);
    if (n <= 8) {
        draw_cell(image, uint8_t(n), start);
        return;
    }
    const Arrangement& arrangement = arrangements[n - 9];
    for (uint8_t row = 0; row < arrangement.rows; ++row) {
        for (uint8_t column = 0; column < arrangement.columns; ++column) {
            draw_cell(image, arrangement.cells[row * arrangement.columns + column],
                      uint16_t(start + row * cell_below + column * cell_row_bytes));
        }
    }
}

}  // namespace pgmrun
