// The memory file of F: with h: a block of DOS memory, written and read at byte positions, byte
// p lying at paragraph p / 16 of the block, offset p % 16.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/file_statement.h"

namespace pgmrun {

MemoryFile memory_file;

namespace {

constexpr uint32_t paragraph_bytes = 16;
constexpr double paragraphs_max = 0xFFFF;

// The bytes of the memory file: those at positions below its size.
uint32_t held_bytes() {
    return uint32_t(std::ceil(double{memory_file.ram_file_size}));
}

uint16_t segment_of(uint32_t position) {
    return uint16_t(memory_file.ram_file_segment + position / paragraph_bytes);
}

}  // namespace

// size   Only the first one that succeeds makes the file; later ones are passed over.
void create_memory_file() {
    if (memory_file.ram_file_segment != 0) return;
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    const double size = pop_number();
    const double paragraphs = std::trunc(size / double{paragraph_bytes}) + 1;
    const uint16_t segment = size >= 0 && paragraphs <= paragraphs_max
                                 ? machine::alloc_paragraphs(uint16_t(paragraphs))
                                 : 0;
    if (segment == 0) {
        report_error(message::xspace);
        return;
    }
    machine::fill_far(segment, 0, 0, uint32_t(paragraphs) * paragraph_bytes);
    memory_file = MemoryFile{segment, float(size)};
}

bool write_memory_file(double position, uint16_t text, uint16_t held, int32_t count) {
    // The last byte of the file is never written: a write must end below its size.
    if (position < 0 || count < 0 || !(count + position < memory_file.ram_file_size)) {
        report_error(message::subscript);
        return false;
    }
    const uint32_t at = uint32_t(position);
    const uint32_t copied = std::min<uint32_t>(uint32_t(count), held);
    machine::copy_to_far(segment_of(at), uint16_t(at % paragraph_bytes), near_ptr(text), copied);
    const uint32_t end = at + copied;
    machine::fill_far(segment_of(end), uint16_t(end % paragraph_bytes), 0,
                      uint32_t(count) - copied);
    return true;
}

bool read_memory_file(double position, uint16_t into, uint16_t count) {
    if (position < 0) {
        report_error(message::subscript);
        return false;
    }
    const uint32_t held = held_bytes();
    uint32_t copied = 0;
    if (position < held) {
        const uint32_t at = uint32_t(position);
        copied = std::min<uint32_t>(count, held - at);
        machine::copy_from_far(near_ptr(into), segment_of(at), uint16_t(at % paragraph_bytes),
                               copied);
    }
    std::memset(near_ptr(uint16_t(into + copied)), past_end_byte, count - copied);
    return true;
}

}  // namespace pgmrun
