// The 1 MiB real-mode address space of the virtual PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace machine {

constexpr uint32_t memory_size = 0x100000;  // 1 MiB: addresses wrap at 20 bits
constexpr uint32_t address_mask = memory_size - 1;

// Physical memory. Video memory (A000, B000, B800), the BIOS data area and the ROM are all plain
// bytes here, so peeks, pokes, far copies and machine code see what they would see on a PC.
// Page-aligned, so that clearing can hand whole pages back to the host (see clear_memory).
struct alignas(4096) AddressSpace {
    std::array<uint8_t, memory_size> bytes{};
};

AddressSpace& memory();
// Sets every byte to 0. Pages never written cost nothing, so a fresh process starts without
// touching the 1 MiB.
void clear_memory();

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & address_mask;
}

uint8_t read_byte(uint16_t segment, uint16_t offset);
void write_byte(uint16_t segment, uint16_t offset, uint8_t value);
// Words are little-endian; each of their two bytes wraps on its own (offset FFFF then 0000).
uint16_t read_word(uint16_t segment, uint16_t offset);
void write_word(uint16_t segment, uint16_t offset, uint16_t value);
uint8_t read_linear(uint32_t address);
void write_linear(uint32_t address, uint8_t value);

// Block copies byte by byte with the segment's offset wrap, as a string move would do.
void copy_far(uint16_t dest_segment, uint16_t dest_offset, uint16_t src_segment,
              uint16_t src_offset, uint32_t count);
void copy_to_far(uint16_t segment, uint16_t offset, const void* src, uint32_t count);
void copy_from_far(void* dest, uint16_t segment, uint16_t offset, uint32_t count);
void fill_far(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count);

// Host pointer to `count` bytes at segment:offset when they lie in one piece inside the 1 MiB
// (no offset wrap, no address wrap); nullptr otherwise. Fast paths use this and fall back to the
// byte functions when it gives nullptr.
uint8_t* contiguous(uint16_t segment, uint16_t offset, uint32_t count);

}  // namespace machine
