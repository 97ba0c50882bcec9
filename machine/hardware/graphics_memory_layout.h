// Where the graphics modes keep their pixel rows in video memory.
#pragma once

#include <cstdint>

#include "machine/hardware/memory.h"

namespace machine {

// CGA: even rows in the first 8 KiB bank at B800, odd rows in the second, 80 bytes a row; the
// adapter's 16 KiB repeat through its window, so every offset is taken modulo 16 KiB.
constexpr uint32_t cga_linear_start = 0xB8000;
constexpr uint16_t cga_bank_bytes = 0x2000;
constexpr uint16_t cga_row_bytes = 80;
constexpr uint16_t cga_offset_mask = 0x3FFF;
constexpr uint16_t cga_row_offset(uint16_t y) {
    return uint16_t(((y & 1) * cga_bank_bytes + (y >> 1) * cga_row_bytes) & cga_offset_mask);
}
inline uint8_t& cga_byte(uint16_t offset) {
    return memory().bytes[cga_linear_start + (offset & cga_offset_mask)];
}

// The 256-colour mode: one byte a dot at A000, 320 a row, outside the video window.
constexpr uint32_t linear_256_start = 0xA0000;
constexpr uint16_t linear_256_row_bytes = 320;
inline uint8_t& linear_256_byte(uint16_t offset) {
    return memory().bytes[linear_256_start + offset];
}

}  // namespace machine
