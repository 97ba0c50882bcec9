// EGA/VGA sequencer (index port 3C4, data port 3C5): which planes the processor writes reach.
#pragma once

#include <cstdint>

namespace machine {

struct Sequencer {
    uint8_t index = 0;           // port 3C4: the register that port 3C5 reaches
    uint8_t reset = 0x03;        // register 0: bits 0-1 clear stop the sequencer
    uint8_t clocking_mode = 0;   // register 1: bit 0 8-dot characters, bit 5 screen off
    uint8_t map_mask = 0x0F;     // register 2: bit n lets processor writes reach plane n
    uint8_t character_map = 0;   // register 3: the text fonts that attribute bit 3 selects
    uint8_t memory_mode = 0x06;  // register 4: bit 1 256 KiB, bit 2 no odd/even, bit 3 chain 4
};

uint8_t sequencer_index_read();
void sequencer_index_write(uint8_t value);
uint8_t sequencer_data_read();
void sequencer_data_write(uint8_t value);

}  // namespace machine
