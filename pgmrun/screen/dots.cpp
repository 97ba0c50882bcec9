// The dots of every drawing, through the video BIOS's write-dot and read-dot services.
#include "machine/bios/graphics_services.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr uint8_t drawing_page = 0;

// Coordinates go to the BIOS as the registers hold them: a dot off the screen lands wherever the
// BIOS's address arithmetic puts it within video memory.
void write_one(int x, int y, uint8_t colour) {
    machine::write_dot(drawing_page, uint16_t(x), uint16_t(y), colour);
}

}  // namespace

void plot_dot(int16_t x, int16_t y, int16_t colour, int16_t size, int16_t xor_bits) {
    if ((size & 0xFF) == 0) return;
    uint8_t value = uint8_t(colour | xor_bits);
    write_one(x, y, value);
    if (size == 1) return;
    // The square grows right and down first; the 3 x 3 square then adds the row above and the
    // column to the left. Each dot once, so that exclusive-or squares show whole.
    write_one(x + 1, y, value);
    write_one(x + 1, y + 1, value);
    write_one(x, y + 1, value);
    if (size == 2) return;
    write_one(x, y - 1, value);
    write_one(x - 1, y - 1, value);
    write_one(x - 1, y, value);
    write_one(x - 1, y + 1, value);
    write_one(x + 1, y - 1, value);
}

void plot_pen() {
    plot_dot(pen.pen_x, pen.pen_y, pen.pen_colour, pen.pen_size, screen.xor_mode);
}

uint8_t read_dot(int16_t x, int16_t y) {
    return machine::read_dot(drawing_page, uint16_t(x), uint16_t(y));
}

}  // namespace pgmrun
