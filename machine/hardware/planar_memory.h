// The EGA/VGA video memory of the planar modes: four planes of 64 KiB behind the window at A000,
// with the latches that every processor read loads.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

constexpr uint32_t plane_bytes = 0x10000;

struct PlanarMemory {
    std::array<std::array<uint8_t, plane_bytes>, 4> planes{};
    std::array<uint8_t, 4> latches{};  // the byte of each plane that the last read reached
};

PlanarMemory& planar_memory();
void clear_planes();
// Sends the processor's accesses to A000-AFFF to the planes (planar modes) or to plain memory.
// There they are read and written (video_window_read and _write, declared with the address
// space) through the graphics controller and the sequencer's map mask, as the adapter does.
void set_video_window(bool planes);

}  // namespace machine
