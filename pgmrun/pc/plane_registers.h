// The EGA/VGA registers that the interpreter's own writes into the planes set, through their
// index and data ports as a program on the PC sets them, so that machine code and the BIOS find
// them as the interpreter left them.
#pragma once

#include <cstdint>

namespace pgmrun {

namespace sequencer_register {
constexpr uint8_t map_mask = 2;  // the planes that processor writes reach, one bit a plane
}  // namespace sequencer_register

namespace graphics_register {
constexpr uint8_t function_select = 3;  // rotate count and how data meets the latches
constexpr uint8_t read_map = 4;         // the plane that a read gives
constexpr uint8_t mode = 5;             // write mode in bits 0-1, read mode in bit 3
constexpr uint8_t bit_mask = 8;         // the bits taken from the data, the others from the latches
}  // namespace graphics_register

constexpr uint8_t all_planes = 0x0F;
constexpr uint8_t replace_function = 0x00;
constexpr uint8_t exclusive_or_function = 0x18;

void set_sequencer_register(uint8_t index, uint8_t value);
void set_graphics_register(uint8_t index, uint8_t value);

}  // namespace pgmrun
