// The near heap: size headers in PC memory, first fit, merging of free neighbours.
#include "pgmrun/pc/near_heap.h"

#include "machine/hardware/memory.h"

namespace pgmrun {

namespace {

// Each block starts with a header word: the block's length in bytes, header included (always
// even), with bit 0 set while the block is in use.
constexpr uint16_t in_use = 1;
constexpr uint16_t header_bytes = 2;
constexpr uint16_t smallest_block = 4;  // header and one word

// A decoded copy of a header; a change to it reaches the heap only through write_block.
struct Block {
    uint16_t offset = 0;
    uint16_t length = 0;
    bool used = false;
};

Block read_block(const NearHeap& heap, uint16_t offset) {
    uint16_t header = machine::read_word(heap.segment, offset);
    return Block{offset, uint16_t(header & ~in_use), (header & in_use) != 0};
}

void write_block(const NearHeap& heap, const Block& block) {
    machine::write_word(heap.segment, block.offset,
                        uint16_t(block.length | (block.used ? in_use : 0)));
}

// The start is rounded up and the end down to even offsets. With even lengths as well, every
// header lies on an even offset and bit 0 of the length stays free for the in-use mark.
uint16_t heap_start(const NearHeap& heap) {
    return uint16_t((heap.start + 1) & ~1);
}
uint16_t heap_end(const NearHeap& heap) {
    return uint16_t(heap.end & ~1);
}

// A header that a stray write has damaged ends the walk instead of leading outside the heap.
bool block_at(const NearHeap& heap, uint32_t offset, Block& block) {
    // The offset is 32 bits wide so that the sums here cannot wrap past 0xFFFF. The minimum length
    // checked below also keeps a walk moving, as a zero length would hold it in place.
    if (offset + smallest_block > heap_end(heap)) return false;
    block = read_block(heap, uint16_t(offset));
    return block.length >= smallest_block && offset + block.length <= heap_end(heap);
}

}  // namespace

void near_heap_init(NearHeap& heap, uint16_t segment, uint16_t start, uint16_t end) {
    heap = NearHeap{segment, start, end};
    uint16_t first = heap_start(heap);
    // The whole range begins as one free block: 0x0600 to 0xFFF0 gives a length of 0xF9F0. A range
    // too small for a block gets no header, and allocations from it return 0.
    if (uint32_t{first} + smallest_block <= heap_end(heap)) {
        write_block(heap, Block{first, uint16_t(heap_end(heap) - first), false});
    }
}

uint16_t near_alloc(NearHeap& heap, uint16_t bytes) {
    // The request is rounded up to whole words, with one word as the minimum: 5 bytes become 6,
    // and 8 with the header, while 0 bytes still get a block of 4.
    uint32_t payload = bytes < 2 ? 2 : (uint32_t{bytes} + 1) & ~1u;
    uint32_t need = payload + header_bytes;
    Block block;
    for (uint32_t offset = heap_start(heap); block_at(heap, offset, block);
         offset += block.length) {
        if (block.used || block.length < need) continue;
        // A remainder too small to be a block stays with the allocation: if 8 bytes are needed and
        // 10 are free, all 10 are taken, but from 12 a free block of 4 is split off.
        if (block.length - need >= smallest_block) {
            write_block(heap, Block{uint16_t(offset + need), uint16_t(block.length - need), false});
            block.length = uint16_t(need);
        }
        block.used = true;
        write_block(heap, block);
        return uint16_t(offset + header_bytes);
    }
    return 0;
}

void near_free(NearHeap& heap, uint16_t offset) {
    Block previous;
    bool have_previous = false;
    Block block;
    // The walk from the start is what finds the preceding block, since headers hold no backward
    // link. An offset that is not the start of a block's payload, 0 included, matches nothing and
    // changes nothing.
    for (uint32_t at = heap_start(heap); block_at(heap, at, block); at += block.length) {
        if (at + header_bytes == offset) {
            if (!block.used) return;
            block.used = false;
            Block next;
            // One neighbour on each side is enough, because merging at every free leaves no two
            // free blocks side by side.
            if (block_at(heap, at + block.length, next) && !next.used) {
                block.length = uint16_t(block.length + next.length);
            }
            // Only the header of the merged block's start is rewritten; the ones swallowed become
            // plain bytes that no walk reaches.
            if (have_previous && !previous.used) {
                previous.length = uint16_t(previous.length + block.length);
                write_block(heap, previous);
            } else {
                write_block(heap, block);
            }
            return;
        }
        previous = block;
        have_previous = true;
    }
}

uint16_t near_free_total(const NearHeap& heap) {
    uint32_t total = 0;
    Block block;
    for (uint32_t at = heap_start(heap); block_at(heap, at, block); at += block.length) {
        // This is a sum over separate blocks, so a single request of that size can still fail.
        if (!block.used) total += block.length - header_bytes;
    }
    return uint16_t(total);
}

}  // namespace pgmrun
