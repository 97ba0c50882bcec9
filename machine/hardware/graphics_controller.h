// EGA/VGA graphics controller (index port 3CE, data port 3CF): how processor reads and writes of
// the video window combine with the four planes and their latches.
#pragma once

#include <cstdint>

namespace machine {

enum class LatchOperation : uint8_t { replace, and_latch, or_latch, xor_latch };

struct DataRotate {                                      // register 3
    uint8_t rotate_count = 0;                            // bits 0-2: written data rotated right
    LatchOperation operation = LatchOperation::replace;  // bits 3-4: how data meets the latches
};

struct GraphicsMode {            // register 5
    uint8_t write_mode = 0;      // bits 0-1: 0 data, 1 latches, 2 colour, 3 masked set/reset
    bool read_compare = false;   // bit 3: reads give the colour compare instead of one plane
    bool odd_even = false;       // bit 4: host odd/even addressing (text modes)
    uint8_t shift_register = 0;  // bits 5-6: 1 CGA 2-bit pixels, 2 256-colour pixels
};

struct GraphicsMiscellaneous {    // register 6
    bool graphics = true;         // bit 0: graphics rather than text
    bool chain_odd_even = false;  // bit 1
    uint8_t memory_map = 1;       // bits 2-3: 0 A000 128 KiB, 1 A000 64 KiB, 2 B000, 3 B800
};

struct GraphicsController {
    uint8_t index = 0;                      // port 3CE: the register that port 3CF reaches
    uint8_t set_reset = 0;                  // register 0: bit n is written to plane n where enabled
    uint8_t enable_set_reset = 0;           // register 1: bit n puts set/reset in place of the data
    uint8_t colour_compare = 0;             // register 2: the colour that read mode 1 looks for
    DataRotate data_rotate{};               // register 3
    uint8_t read_map_select = 0;            // register 4: bits 0-1, the plane read mode 0 returns
    GraphicsMode mode{};                    // register 5
    GraphicsMiscellaneous miscellaneous{};  // register 6
    uint8_t colour_dont_care = 0x0F;        // register 7: bit n lets plane n take part in compares
    uint8_t bit_mask = 0xFF;  // register 8: bits taken from the data, else the latches
};

uint8_t graphics_index_read();
void graphics_index_write(uint8_t value);
uint8_t graphics_data_read();
void graphics_data_write(uint8_t value);

}  // namespace machine
