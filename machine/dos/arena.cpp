// The DOS memory arena: memory control blocks, first-fit allocation, merging of free blocks.
#include "machine/dos/arena.h"

#include <algorithm>

#include "machine/bios/bios_data.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

// Memory control block layout, one paragraph in front of its block.
constexpr uint16_t mcb_type = 0;   // byte: 'M' or 'Z'
constexpr uint16_t mcb_owner = 1;  // word: 0 = free
constexpr uint16_t mcb_size = 3;   // word: paragraphs of the block, the control block excluded
constexpr uint8_t type_middle = 'M';
constexpr uint8_t type_last = 'Z';
// Blocks belong to the one running program; DOS would store its PSP segment here.
constexpr uint16_t program_owner = 0x0008;

struct Mcb {
    uint16_t segment = 0;  // of the control block itself
    uint8_t type = 0;
    uint16_t owner = 0;
    uint16_t size = 0;
};

Mcb read_mcb(uint16_t segment) {
    return Mcb{segment, read_byte(segment, mcb_type), read_word(segment, mcb_owner),
               read_word(segment, mcb_size)};
}

void write_mcb(const Mcb& mcb) {
    write_byte(mcb.segment, mcb_type, mcb.type);
    write_word(mcb.segment, mcb_owner, mcb.owner);
    write_word(mcb.segment, mcb_size, mcb.size);
}

// A control block is trusted only when it has a valid type and its block ends inside the arena;
// a chain that a program has overwritten simply ends there.
bool valid(const Mcb& mcb) {
    if (mcb.type != type_middle && mcb.type != type_last) return false;
    return uint32_t{mcb.segment} + 1 + mcb.size <= dos_memory::arena_end;
}

bool next_mcb(const Mcb& mcb, Mcb& next) {
    if (mcb.type == type_last) return false;
    next = read_mcb(uint16_t(mcb.segment + 1 + mcb.size));
    return valid(next);
}

// Calls visit(mcb) for each block of the chain until it returns true.
template <typename Visit>
void walk(Visit visit) {
    Mcb mcb = read_mcb(dos_memory::arena_start);
    if (!valid(mcb)) return;
    while (!visit(mcb)) {
        Mcb next;
        if (!next_mcb(mcb, next)) return;
        mcb = next;
    }
}

void merge_free_neighbours() {
    Mcb mcb = read_mcb(dos_memory::arena_start);
    if (!valid(mcb)) return;
    Mcb next;
    while (next_mcb(mcb, next)) {
        if (mcb.owner == 0 && next.owner == 0) {
            mcb.size = uint16_t(mcb.size + 1 + next.size);
            mcb.type = next.type;
            write_mcb(mcb);
        } else {
            mcb = next;
        }
    }
}

}  // namespace

void reset_arena() {
    write_mcb(Mcb{dos_memory::arena_start, type_last, 0,
                  uint16_t(dos_memory::arena_end - dos_memory::arena_start - 1)});
}

uint16_t alloc_paragraphs(uint16_t count) {
    uint16_t found = 0;
    walk([&](Mcb mcb) {
        if (mcb.owner != 0 || mcb.size < count) return false;
        if (mcb.size > count) {
            // The rest needs a control block of its own; a one-paragraph rest becomes a
            // free block of size 0, as DOS leaves it.
            Mcb rest{uint16_t(mcb.segment + 1 + count), mcb.type, 0,
                     uint16_t(mcb.size - count - 1)};
            write_mcb(rest);
            mcb.type = type_middle;
            mcb.size = count;
        }
        mcb.owner = program_owner;
        write_mcb(mcb);
        found = uint16_t(mcb.segment + 1);
        return true;
    });
    return found;
}

bool free_paragraphs(uint16_t segment) {
    bool freed = false;
    walk([&](Mcb mcb) {
        if (uint16_t(mcb.segment + 1) != segment) return false;
        if (mcb.owner != 0) {
            mcb.owner = 0;
            write_mcb(mcb);
            freed = true;
        }
        return true;
    });
    if (!freed) return false;
    merge_free_neighbours();
    return true;
}

uint16_t largest_free_block() {
    uint16_t largest = 0;
    walk([&](Mcb mcb) {
        if (mcb.owner == 0) largest = std::max(largest, mcb.size);
        return false;
    });
    return largest;
}

uint32_t free_paragraph_total() {
    uint32_t total = 0;
    walk([&](Mcb mcb) {
        if (mcb.owner == 0) total += mcb.size;
        return false;
    });
    return total;
}

uint16_t block_size(uint16_t segment) {
    uint16_t size = 0;
    walk([&](Mcb mcb) {
        if (uint16_t(mcb.segment + 1) != segment) return false;
        if (mcb.owner != 0) size = mcb.size;
        return true;
    });
    return size;
}

}  // namespace machine
