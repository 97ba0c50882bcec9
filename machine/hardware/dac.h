// VGA colour lookup table, the DAC (ports 3C6 to 3C9): 256 colours of 6-bit red, green and blue
// levels, read and written three ports accesses to a colour.
#pragma once

#include <array>
#include <cstdint>

#include "machine/hardware/video_output.h"

namespace machine {

struct Dac {
    std::array<Rgb, 256> colours{};  // levels 0-63
    uint8_t pel_mask = 0xFF;         // port 3C6: ANDed with every colour number looked up
    uint8_t write_index = 0;         // port 3C8: the colour the next three data writes set
    uint8_t read_index = 0;          // port 3C7: the colour the next three data reads give
    bool reading = false;            // the state port 3C7 reads: which index was set last
    uint8_t component = 0;           // 0 red, 1 green, 2 blue: the next one read or written
    Rgb written{};                   // levels written so far to the colour at write_index
};

uint8_t dac_pel_mask_read();
void dac_pel_mask_write(uint8_t value);
uint8_t dac_state_read();  // 3C7: 0 after a write index, 3 after a read index
void dac_read_index_write(uint8_t value);
uint8_t dac_write_index_read();  // 3C8
void dac_write_index_write(uint8_t value);
uint8_t dac_data_read();  // 3C9
void dac_data_write(uint8_t value);

// The colour a 6-bit level pair shows on the monitor, in 8-bit levels.
inline Rgb dac_levels_to_rgb(Rgb levels) {
    auto widen = [](uint8_t level) { return uint8_t((level & 0x3F) << 2 | (level & 0x3F) >> 4); };
    return Rgb{widen(levels.red), widen(levels.green), widen(levels.blue)};
}

}  // namespace machine
