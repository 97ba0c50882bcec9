// The 1 MiB real-mode address space of the virtual PC.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace machine {

constexpr uint32_t memory_size = 0x100000;  // 1 MiB: addresses wrap at 20 bits
constexpr uint32_t address_mask = memory_size - 1;

// Physical memory. Video memory (A000, B000, B800), the BIOS data area and the ROM are plain bytes
// here, except for the video window below, so peeks, pokes, far copies and machine code see what
// they would see on a PC.
// Page-aligned, so that clearing can hand whole pages back to the host (see clear_memory).
struct alignas(4096) AddressSpace {
    std::array<uint8_t, memory_size> bytes{};
};

namespace detail {
extern AddressSpace address_space;
// Linear start of the video window, or memory_size while there is none (see in_video_window).
extern uint32_t video_window_start;
}  // namespace detail

// The video window: in the EGA/VGA planar modes the 64 KiB at A0000 are not bytes of the address
// space but the adapter's four planes, reached through its graphics controller (latches, write
// modes, map mask). Every access below sends the addresses inside the window there.
constexpr uint32_t video_window_size = 0x10000;
inline bool in_video_window(uint32_t address) {
    return address - detail::video_window_start < video_window_size;
}
inline bool touches_video_window(uint32_t address, uint32_t count) {
    return address < detail::video_window_start + video_window_size &&
           address + count > detail::video_window_start;
}
// Defined by the adapter's planar memory; `offset` counts from the window's start.
uint8_t video_window_read(uint16_t offset);
void video_window_write(uint16_t offset, uint8_t value);

inline AddressSpace& memory() {
    return detail::address_space;
}
// Sets every byte to 0. Pages never written cost nothing, so a fresh process starts without
// touching the 1 MiB.
void clear_memory();

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & address_mask;
}

// The accessors are inline: the interpreter reads its program and the BIOS data this way on
// every statement.
inline uint8_t read_linear(uint32_t address) {
    address &= address_mask;
    if (in_video_window(address)) [[unlikely]]
        return video_window_read(uint16_t(address - detail::video_window_start));
    return detail::address_space.bytes[address];
}
inline void write_linear(uint32_t address, uint8_t value) {
    address &= address_mask;
    if (in_video_window(address)) [[unlikely]] {
        video_window_write(uint16_t(address - detail::video_window_start), value);
        return;
    }
    detail::address_space.bytes[address] = value;
}
inline uint8_t read_byte(uint16_t segment, uint16_t offset) {
    return read_linear(linear(segment, offset));
}
inline void write_byte(uint16_t segment, uint16_t offset, uint8_t value) {
    write_linear(linear(segment, offset), value);
}
// Words are little-endian; each of their two bytes wraps on its own (offset FFFF then 0000, and
// the last byte of the 1 MiB then address 0).
static_assert(std::endian::native == std::endian::little);
inline bool word_in_one_piece(uint16_t offset, uint32_t address) {
    return offset != 0xFFFF && address != address_mask && !touches_video_window(address, 2);
}
inline uint16_t read_word(uint16_t segment, uint16_t offset) {
    const uint32_t address = linear(segment, offset);
    if (word_in_one_piece(offset, address)) {
        uint16_t value;
        std::memcpy(&value, detail::address_space.bytes.data() + address, 2);
        return value;
    }
    return uint16_t(read_byte(segment, offset) | (read_byte(segment, uint16_t(offset + 1)) << 8));
}
inline void write_word(uint16_t segment, uint16_t offset, uint16_t value) {
    const uint32_t address = linear(segment, offset);
    if (word_in_one_piece(offset, address)) {
        std::memcpy(detail::address_space.bytes.data() + address, &value, 2);
        return;
    }
    write_byte(segment, offset, uint8_t(value));
    write_byte(segment, uint16_t(offset + 1), uint8_t(value >> 8));
}

// Block copies byte by byte with the segment's offset wrap, as a string move would do.
void copy_far(uint16_t dest_segment, uint16_t dest_offset, uint16_t src_segment,
              uint16_t src_offset, uint32_t count);
void copy_to_far(uint16_t segment, uint16_t offset, const void* src, uint32_t count);
void copy_from_far(void* dest, uint16_t segment, uint16_t offset, uint32_t count);
void fill_far(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count);

// Host pointer to `count` bytes at segment:offset when they lie in one piece inside the 1 MiB
// (no offset wrap, no address wrap) and outside the video window; nullptr otherwise. Fast paths use
// this and fall back to the byte functions when it gives nullptr.
inline uint8_t* contiguous(uint16_t segment, uint16_t offset, uint32_t count) {
    if (uint32_t{offset} + count > 0x10000) return nullptr;
    uint32_t start = (uint32_t{segment} << 4) + offset;
    if (start + count > memory_size || touches_video_window(start, count)) return nullptr;
    return detail::address_space.bytes.data() + start;
}

}  // namespace machine
