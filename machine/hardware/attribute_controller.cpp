// The EGA/VGA attribute controller's registers on their ports.
#include "machine/hardware/attribute_controller.h"

#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

// Holds the attribute controller's state in video().attribute and serves its ports. Writes through
// attribute_write alternate between index and data: an index write picks a register, and the data
// write after it goes to write_register, which stores it in its field. The read functions leave
// that alternation alone, so a caller unsure of the phase calls reset_attribute_flip_flop before
// writing an index.
constexpr uint8_t mode_control_register = 0x10;
constexpr uint8_t overscan_register = 0x11;
constexpr uint8_t plane_enable_register = 0x12;
constexpr uint8_t panning_register = 0x13;
constexpr uint8_t colour_select_register = 0x14;

// Inverse of decode_attribute_mode_control. Bit 4 has no field, so it reads back as 0: a register
// written with FFh gives EFh.
uint8_t encode(const AttributeModeControl& m) {
    return uint8_t((m.graphics ? 0x01 : 0) | (m.monochrome ? 0x02 : 0) |
                   (m.line_graphics ? 0x04 : 0) | (m.blink ? 0x08 : 0) |
                   (m.panning_compatible ? 0x20 : 0) | (m.eight_bit_colour ? 0x40 : 0) |
                   (m.palette_bits_5_4 ? 0x80 : 0));
}

void write_register(AttributeController& a, uint8_t value) {
    if (a.index < 16) {
        // The palette can be loaded only while the processor, not the display, addresses it.
        if (!a.palette_address_source) a.palette[a.index] = value & 0x3F;
        return;
    }
    switch (a.index) {
        case mode_control_register:
            a.mode_control = decode_attribute_mode_control(value);
            break;
        case overscan_register:
            a.overscan = value;
            break;
        case plane_enable_register:
            a.colour_plane_enable = value & 0x0F;
            break;
        case panning_register:
            a.horizontal_panning = value & 0x0F;
            break;
        case colour_select_register:
            a.colour_select = value & 0x0F;
            break;
        // The five-bit index can also be 15h to 1Fh. Data for those is dropped here, and
        // attribute_data_read answers FFh for them.
        default:
            break;
    }
}

}  // namespace

AttributeModeControl decode_attribute_mode_control(uint8_t v) {
    // The values fill the fields by position, so their order must match the struct's; bit 4 is
    // skipped.
    return AttributeModeControl{(v & 0x01) != 0, (v & 0x02) != 0, (v & 0x04) != 0, (v & 0x08) != 0,
                                (v & 0x20) != 0, (v & 0x40) != 0, (v & 0x80) != 0};
}

uint8_t attribute_index_read() {
    const AttributeController& a = video().attribute;
    return uint8_t(a.index | (a.palette_address_source ? 0x20 : 0));
}

void attribute_write(uint8_t value) {
    AttributeController& a = video().attribute;
    if (a.index_next) {
        // One byte sets both: 31h selects register 11h and sets palette_address_source, which
        // locks the palette; 11h selects the same register with the palette open to loading.
        a.index = value & 0x1F;
        a.palette_address_source = (value & 0x20) != 0;
    } else {
        write_register(a, value);
    }
    // Flips after a data write that was dropped too, so the index and data phases stay in step.
    a.index_next = !a.index_next;
}

uint8_t attribute_data_read() {
    const AttributeController& a = video().attribute;
    if (a.index < 16) return a.palette[a.index];
    switch (a.index) {
        case mode_control_register:
            return encode(a.mode_control);
        case overscan_register:
            return a.overscan;
        case plane_enable_register:
            return a.colour_plane_enable;
        case panning_register:
            return a.horizontal_panning;
        case colour_select_register:
            return a.colour_select;
        default:
            return 0xFF;
    }
}

void reset_attribute_flip_flop() {
    video().attribute.index_next = true;
}

}  // namespace machine
