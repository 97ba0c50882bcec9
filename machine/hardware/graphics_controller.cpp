// The EGA/VGA graphics controller's registers on their ports.
#include "machine/hardware/graphics_controller.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

// Joins the fields without masking them, so it relies on decode_data_rotate having cut them to
// size: a count of 3 with xor_latch (3) gives 3 | 3 << 3 = 0x1B.
uint8_t encode(const DataRotate& r) {
    return uint8_t(r.rotate_count | uint8_t(r.operation) << 3);
}
// Bits 5-7 are dropped, so 0xFB written reads back as 0x1B. The two-bit mask keeps the cast within
// the four LatchOperation values.
DataRotate decode_data_rotate(uint8_t value) {
    return DataRotate{uint8_t(value & 0x07), LatchOperation((value >> 3) & 0x03)};
}

uint8_t encode(const GraphicsMode& m) {
    return uint8_t(m.write_mode | (m.read_compare ? 0x08 : 0) | (m.odd_even ? 0x10 : 0) |
                   m.shift_register << 5);
}
// Bits 2 and 7 have no field and are lost: 0xFF written reads back as 0x7B.
GraphicsMode decode_mode(uint8_t value) {
    return GraphicsMode{uint8_t(value & 0x03), (value & 0x08) != 0, (value & 0x10) != 0,
                        uint8_t((value >> 5) & 0x03)};
}

// The default fields (graphics set, memory_map 1) encode as 0x01 | 1 << 2 = 0x05.
uint8_t encode(const GraphicsMiscellaneous& m) {
    return uint8_t((m.graphics ? 0x01 : 0) | (m.chain_odd_even ? 0x02 : 0) | m.memory_map << 2);
}
GraphicsMiscellaneous decode_miscellaneous(uint8_t value) {
    return GraphicsMiscellaneous{(value & 0x01) != 0, (value & 0x02) != 0,
                                 uint8_t((value >> 2) & 0x03)};
}

}  // namespace

uint8_t graphics_index_read() {
    return video().graphics.index;
}

// The whole byte is kept and read back, but data accesses use its low four bits: index 0x18
// reaches register 8.
void graphics_index_write(uint8_t value) {
    video().graphics.index = value;
}

uint8_t graphics_data_read() {
    const GraphicsController& g = video().graphics;
    switch (g.index & 0x0F) {
        case 0:
            return g.set_reset;
        case 1:
            return g.enable_set_reset;
        case 2:
            return g.colour_compare;
        case 3:
            return encode(g.data_rotate);
        case 4:
            return g.read_map_select;
        case 5:
            return encode(g.mode);
        case 6:
            return encode(g.miscellaneous);
        case 7:
            return g.colour_dont_care;
        case 8:
            return g.bit_mask;
        // Indexes 9 to 15 have no register: reads give 0xFF and writes are ignored.
        default:
            return 0xFF;
    }
}

// Registers with one bit per plane keep only those four bits, as the adapter does.
void graphics_data_write(uint8_t value) {
    GraphicsController& g = video().graphics;
    uint8_t planes = value & 0x0F;
    switch (g.index & 0x0F) {
        case 0:
            g.set_reset = planes;
            break;
        case 1:
            g.enable_set_reset = planes;
            break;
        case 2:
            g.colour_compare = planes;
            break;
        case 3:
            g.data_rotate = decode_data_rotate(value);
            break;
        case 4:
            g.read_map_select = value & 0x03;
            break;
        case 5:
            // No plane is touched here; video_window_read and video_window_write look at the mode
            // on each access, so a new one applies from the next.
            g.mode = decode_mode(value);
            break;
        case 6:
            g.miscellaneous = decode_miscellaneous(value);
            break;
        case 7:
            g.colour_dont_care = planes;
            break;
        case 8:
            g.bit_mask = value;
            break;
        default:
            break;
    }
}

}  // namespace machine
