// The interpreter's data segment: its DOS block and the near heap in it.
#include "pgmrun/pc/data_segment.h"

#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"

namespace pgmrun {

namespace {
// Claims the 64 KiB block, zeroes the fixed areas at its bottom and lays the near heap over the
// offsets from heap_start to heap_end. open_data_segment has to succeed before the near accessors
// or heap_alloc are used, since they all work through data_segment.
constexpr uint16_t segment_paragraphs = 4096;  // 64 KiB
}

DataSegment data_segment;

bool open_data_segment() {
    uint16_t segment = machine::alloc_paragraphs(segment_paragraphs);
    if (segment == 0) return false;
    uint8_t* base = machine::contiguous(segment, 0, uint32_t{segment_paragraphs} * 16);
    if (base == nullptr) return false;
    // Stored only after both checks, so a failed call leaves data_segment as it was.
    data_segment.segment = segment;
    data_segment.base = base;
    machine::fill_far(segment, 0, 0, uint32_t{layout::heap_start});
    near_heap_init(data_segment.heap, segment, layout::heap_start, layout::heap_end);
    return true;
}

uint16_t heap_alloc(uint16_t bytes) {
    return near_alloc(data_segment.heap, bytes);
}
void heap_free(uint16_t offset) {
    near_free(data_segment.heap, offset);
}

}  // namespace pgmrun
