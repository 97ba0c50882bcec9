// The 1 MiB address space: clearing and the far copies that wrap as the PC's addresses do.
#include "machine/hardware/memory.h"

#include <sys/mman.h>

#include <cstring>

namespace machine {

AddressSpace detail::address_space;
uint32_t detail::video_window_start = memory_size;

using detail::address_space;

// The address space is a zero-initialised static made of whole pages: discarding its pages gives
// zero-filled ones on the next touch, and pages not yet touched stay unallocated.
void clear_memory() {
    if (madvise(address_space.bytes.data(), memory_size, MADV_DONTNEED) != 0)
        address_space.bytes.fill(0);
}

// Forward byte order, so an overlapping copy behaves like REP MOVSB: a destination that starts
// inside the source repeats the bytes before it, which memmove would not do.
void copy_far(uint16_t dest_segment, uint16_t dest_offset, uint16_t src_segment,
              uint16_t src_offset, uint32_t count) {
    uint8_t* dest = contiguous(dest_segment, dest_offset, count);
    const uint8_t* src = contiguous(src_segment, src_offset, count);
    if (dest != nullptr && src != nullptr && (dest <= src || dest >= src + count)) {
        std::memmove(dest, src, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        write_byte(dest_segment, uint16_t(dest_offset + i),
                   read_byte(src_segment, uint16_t(src_offset + i)));
    }
}

void copy_to_far(uint16_t segment, uint16_t offset, const void* src, uint32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(src);
    if (uint8_t* dest = contiguous(segment, offset, count)) {
        std::memcpy(dest, bytes, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        write_byte(segment, uint16_t(offset + i), bytes[i]);
}

void copy_from_far(void* dest, uint16_t segment, uint16_t offset, uint32_t count) {
    auto* bytes = static_cast<uint8_t*>(dest);
    if (const uint8_t* src = contiguous(segment, offset, count)) {
        std::memcpy(bytes, src, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = read_byte(segment, uint16_t(offset + i));
}

void fill_far(uint16_t segment, uint16_t offset, uint8_t value, uint32_t count) {
    if (uint8_t* dest = contiguous(segment, offset, count)) {
        std::memset(dest, value, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        write_byte(segment, uint16_t(offset + i), value);
}

}  // namespace machine
