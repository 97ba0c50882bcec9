// A near heap inside one 64 KiB segment, as a DOS program's C library keeps it.
#pragma once

#include <cstdint>

namespace pgmrun {

// The heap occupies offsets [start, end) of `segment`. Blocks carry a two-byte size header in PC
// memory; allocation is first fit and freed neighbours merge. Offsets returned are near addresses
// in that segment, 0 on failure.
struct NearHeap {
    uint16_t segment = 0;
    uint16_t start = 0;
    uint16_t end = 0;
};

void near_heap_init(NearHeap& heap, uint16_t segment, uint16_t start, uint16_t end);
uint16_t near_alloc(NearHeap& heap, uint16_t bytes);
void near_free(NearHeap& heap, uint16_t offset);
uint16_t near_free_total(const NearHeap& heap);  // bytes in free blocks, headers excluded

}  // namespace pgmrun
