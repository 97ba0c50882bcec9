// The four planes of the planar modes, read and written through the graphics controller.
#include "machine/hardware/planar_memory.h"

#include "machine/hardware/memory.h"
#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

PlanarMemory memory_of_planes;

constexpr uint32_t window_linear_start = 0xA0000;

// Bits shifted out on the right return on the left, and the cast drops what lies above bit 7: 0x81
// by 1 gives 0x40 | 0x80 = 0xC0.
uint8_t rotate_right(uint8_t value, uint8_t count) {
    count &= 7;
    return count == 0 ? value : uint8_t(value >> count | value << (8 - count));
}

uint8_t all_bits(bool set) {
    return set ? 0xFF : 0x00;
}

uint8_t combine_with_latch(uint8_t data, uint8_t latch, LatchOperation operation) {
    switch (operation) {
        case LatchOperation::and_latch:
            return data & latch;
        case LatchOperation::or_latch:
            return data | latch;
        case LatchOperation::xor_latch:
            return data ^ latch;
        case LatchOperation::replace:
            break;
    }
    return data;
}

// Read mode 1: a bit is set where every plane that takes part holds the compare colour's bit.
uint8_t compare_latches(const GraphicsController& g, const std::array<uint8_t, 4>& latches) {
    // Starts with every dot matching, so with colour_dont_care 0 the result is 0xFF whatever the
    // latches hold.
    uint8_t matches = 0xFF;
    for (unsigned plane = 0; plane < 4; ++plane) {
        if ((g.colour_dont_care >> plane & 1) == 0) continue;
        matches &= uint8_t(~(latches[plane] ^ all_bits((g.colour_compare >> plane & 1) != 0)));
    }
    return matches;
}

}  // namespace

PlanarMemory& planar_memory() {
    return memory_of_planes;
}

void clear_planes() {
    for (auto& plane : memory_of_planes.planes)
        plane.fill(0);
    // Otherwise a write in mode 1 could put bytes from before the clearing back into the planes.
    memory_of_planes.latches = {};
}

void set_video_window(bool planes) {
    // memory_size means no window: a masked address lies below it, so the unsigned subtraction in
    // in_video_window wraps to a huge number and the test fails.
    detail::video_window_start = planes ? window_linear_start : memory_size;
}

uint8_t video_window_read(uint16_t offset) {
    PlanarMemory& m = memory_of_planes;
    // All four latches load though one byte is returned, because later writes merge with them or,
    // in mode 1, copy them.
    for (unsigned plane = 0; plane < 4; ++plane)
        m.latches[plane] = m.planes[plane][offset];
    const GraphicsController& g = video().graphics;
    if (g.mode.read_compare) return compare_latches(g, m.latches);
    return m.latches[g.read_map_select & 3];
}

void video_window_write(uint16_t offset, uint8_t value) {
    PlanarMemory& m = memory_of_planes;
    const GraphicsController& g = video().graphics;
    uint8_t map_mask = video().sequencer.map_mask;
    uint8_t rotated = rotate_right(value, g.data_rotate.rotate_count);
    uint8_t bit_mask = g.bit_mask;
    // Write mode 3 (VGA) masks with the rotated data and always writes the set/reset colour.
    if (g.mode.write_mode == 3) bit_mask &= rotated;
    for (unsigned plane = 0; plane < 4; ++plane) {
        if ((map_mask >> plane & 1) == 0) continue;
        uint8_t latch = m.latches[plane];
        bool set_reset_bit = (g.set_reset >> plane & 1) != 0;
        uint8_t data = 0;
        switch (g.mode.write_mode) {
            case 0:
                data = (g.enable_set_reset >> plane & 1) != 0 ? all_bits(set_reset_bit) : rotated;
                break;
            case 1:
                // Stores the latch as it is, past the operation and the bit mask; continue goes on
                // to the next plane.
                m.planes[plane][offset] = latch;
                continue;
            case 2:
                // The value is a colour number here: 5 gives 0xFF for planes 0 and 2, 0x00 for 1
                // and 3.
                data = all_bits((value >> plane & 1) != 0);
                break;
            default:
                data = all_bits(set_reset_bit);
                break;
        }
        data = combine_with_latch(data, latch, g.data_rotate.operation);
        // Bits outside the mask come from the latch, not from the byte now at offset, so a program
        // must read that address first to keep the neighbouring dots. With data 0xFF, latch 0x0F
        // and mask 0xC0 the plane gets 0xCF.
        m.planes[plane][offset] = uint8_t((data & bit_mask) | (latch & ~bit_mask));
    }
}

}  // namespace machine
