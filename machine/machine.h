// Power-on of the virtual PC.
#pragma once

#include <cstdint>

#include "machine/bios/video.h"
#include "machine/hardware/clock.h"

namespace machine {

struct MachineConfig {
    Adapter adapter = Adapter::vga;
    uint8_t machine_id = 0xFC;
    ClockSource clock = ClockSource::host;
    Date start_date{};
    uint32_t start_ms_of_day = 0;
};

// Clears memory, writes the interrupt vectors, BIOS data area and ROM (identification byte,
// character patterns), resets the arena, keyboard ring, clock, video adapter and port map.
void boot(const MachineConfig& config);

}  // namespace machine
