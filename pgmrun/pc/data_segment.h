// The interpreter's data segment: a 64 KiB DOS block whose fixed areas and near heap hold the
// line buffer, the answer buffer, the working buffers and the storage of variables.
#pragma once

#include <cstdint>
#include <cstring>

#include "pgmrun/pc/near_heap.h"

namespace pgmrun {

// Offsets of the fixed areas inside the data segment. Offset 0 is never handed out, so 0 can
// stand for "no address" in near references.
namespace layout {
constexpr uint16_t line_buffer = 0x0100;       // 260 bytes
constexpr uint16_t line_buffer_size = 260;
constexpr uint16_t answer_buffer = 0x0210;     // 257 bytes (the variable %b)
constexpr uint16_t answer_buffer_size = 257;
constexpr uint16_t use_stack = 0x0320;         // 32 frames of 14 bytes
constexpr uint16_t path_buffer = 0x04E0;       // 160 bytes: find_on_path's result
constexpr uint16_t path_buffer_size = 160;
constexpr uint16_t record_file_name = 0x0580;  // 32 bytes
constexpr uint16_t label_text = 0x05A0;        // 9 bytes
constexpr uint16_t wanted_label = 0x05B0;      // 16 bytes
constexpr uint16_t entry_label = 0x05C0;       // 10 bytes (+1 for its terminator)
constexpr uint16_t heap_start = 0x0600;
constexpr uint16_t heap_end = 0xFFF0;
}  // namespace layout

struct DataSegment {
    uint16_t segment = 0;       // DOS segment of the block
    uint8_t* base = nullptr;    // host view of the whole 64 KiB (the block lies below A000)
    NearHeap heap{};
};

extern DataSegment data_segment;

// Allocates the 64 KiB block in the machine's arena and sets up the near heap; false when the
// arena has no room.
bool open_data_segment();

inline uint8_t* near_ptr(uint16_t offset) { return data_segment.base + offset; }
inline uint8_t near_byte(uint16_t offset) { return data_segment.base[offset]; }
inline void set_near_byte(uint16_t offset, uint8_t value) { data_segment.base[offset] = value; }
inline uint16_t near_word(uint16_t offset) {
    uint16_t v;
    std::memcpy(&v, data_segment.base + offset, 2);
    return v;
}
inline void set_near_word(uint16_t offset, uint16_t value) {
    std::memcpy(data_segment.base + offset, &value, 2);
}
inline float near_float(uint16_t offset) {
    float v;
    std::memcpy(&v, data_segment.base + offset, 4);
    return v;
}
inline void set_near_float(uint16_t offset, float value) {
    std::memcpy(data_segment.base + offset, &value, 4);
}
// The near heap of the data segment (0 on failure).
uint16_t heap_alloc(uint16_t bytes);
void heap_free(uint16_t offset);

}  // namespace pgmrun
