// The EGA/VGA sequencer's registers on their ports.
#include "machine/hardware/sequencer.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

uint8_t* selected_register() {
    Sequencer& s = video().sequencer;
    switch (s.index & 0x07) {
        case 0:
            return &s.reset;
        case 1:
            return &s.clocking_mode;
        case 2:
            return &s.map_mask;
        case 3:
            return &s.character_map;
        case 4:
            return &s.memory_mode;
        default:
            return nullptr;
    }
}

}  // namespace

uint8_t sequencer_index_read() {
    return video().sequencer.index;
}

void sequencer_index_write(uint8_t value) {
    video().sequencer.index = value;
}

uint8_t sequencer_data_read() {
    const uint8_t* reg = selected_register();
    return reg != nullptr ? *reg : 0xFF;
}

// The map mask has one bit per plane; the adapter ignores the others.
void sequencer_data_write(uint8_t value) {
    uint8_t* reg = selected_register();
    if (reg == nullptr) return;
    *reg = reg == &video().sequencer.map_mask ? uint8_t(value & 0x0F) : value;
}

}  // namespace machine
