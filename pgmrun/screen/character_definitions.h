// Characters 128 to 255 of the CGA graphics modes, defined by the program: a table of their 8 x 8
// patterns in the data segment, which interrupt vector 1Fh points the BIOS at.
#pragma once

#include <cstdint>

namespace pgmrun {

// Near offset of the 1024-byte table, 0 until the first definition makes it.
extern uint16_t char_def_table;

// Makes the table on first use, a copy of the patterns the BIOS drew the codes with until then,
// and points vector 1Fh at it; false when the data segment has no room.
bool open_char_def_table();
// Pattern row `row` (0 at the top, bit 7 the leftmost pixel) of character `code` (128..255).
void define_char_row(uint8_t code, uint8_t row, uint8_t bits);

}  // namespace pgmrun
