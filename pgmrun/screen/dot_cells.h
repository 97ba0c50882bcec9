// Many dots of one colour drawn at once. Every dot that the BIOS's write-dot service sets at
// (x, y) falls on one cell of video memory, numbered (row_cell(y) + x) modulo the cell count:
// the bits of one dot in CGA memory, one bit of each plane in the planar modes, one byte in the
// 256-colour mode. Dots on the same cell write the same bits, so dots of one colour leave each
// cell as one write does when it is written at all (by exclusive-or: an odd number of times) and
// as it was otherwise, whatever their order. Drawings whose dots repeat on the same cells, or
// lie mostly off the screen and so fold onto cells already drawn, thus take one write a cell.
#pragma once

#include <cstdint>

namespace pgmrun {

// Whether a dot of `value` (colour and exclusive-or bit) written twice leaves its cell as it
// was, rather than as one write leaves it; the 256-colour mode has no exclusive-or.
bool dot_writes_toggle(uint8_t value);

// Starts gathering dots of `value`, the colour and exclusive-or bit that plot_dot hands the BIOS.
void start_dot_runs(uint8_t value);
// The dots (x, y) .. (x + length - 1, y), with coordinates as the BIOS takes them (modulo 65536).
void add_dot_run(uint16_t x, uint16_t y, uint32_t length);
// Writes the cells that the dots gathered change, each once, through the BIOS at one of the
// places that reached it.
void draw_dot_runs();

}  // namespace pgmrun
