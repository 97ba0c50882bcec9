// AH=0Ch and 0Dh: one dot, written straight into video memory as the BIOS does it, without the
// graphics controller's state (it is left as the program set it), only the map mask as the
// hardware applies it. Called for every dot that G: draws, so it costs a few stores.
#include "machine/bios/graphics_services.h"
#include "machine/hardware/graphics_memory_layout.h"
#include "machine/hardware/planar_memory.h"
#include "machine/bios/video.h"

namespace machine {

namespace {

constexpr uint8_t combine_bit = 0x80;

uint16_t planar_offset(const VideoModeInfo& info, uint8_t page, uint16_t x, uint16_t y) {
    return uint16_t(page * info.page_size + y * (info.pixel_width >> 3) + (x >> 3));
}

void put_bits(uint8_t& byte, uint8_t mask, uint8_t bits, bool combine) {
    byte = combine ? uint8_t(byte ^ bits) : uint8_t((byte & ~mask) | bits);
}

}  // namespace

void write_dot(uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
    const VideoModeInfo& info = current_mode_info();
    bool combine = (colour & combine_bit) != 0;
    switch (info.kind) {
        case ModeKind::cga_graphics: {
            uint16_t row = cga_row_offset(y);
            if (info.pixel_width == 640) {
                uint8_t mask = uint8_t(0x80 >> (x & 7));
                put_bits(cga_byte(uint16_t(row + (x >> 3))), mask, (colour & 1) ? mask : 0,
                         combine);
            } else {
                unsigned shift = 6 - 2 * (x & 3);
                put_bits(cga_byte(uint16_t(row + (x >> 2))), uint8_t(3 << shift),
                         uint8_t((colour & 3) << shift), combine);
            }
            return;
        }
        case ModeKind::planar: {
            PlanarMemory& m = planar_memory();
            uint16_t offset = planar_offset(info, page, x, y);
            uint8_t mask = uint8_t(0x80 >> (x & 7));
            uint8_t map_mask = video().sequencer.map_mask;
            for (unsigned plane = 0; plane < 4; ++plane) {
                if ((map_mask >> plane & 1) == 0) continue;
                put_bits(m.planes[plane][offset], mask, (colour >> plane & 1) ? mask : 0, combine);
            }
            return;
        }
        case ModeKind::linear_256:
            // The whole byte is the colour: this mode has no exclusive-or.
            linear_256_byte(uint16_t(y * linear_256_row_bytes + x)) = colour;
            return;
        case ModeKind::text:
            return;
    }
}

uint8_t read_dot(uint8_t page, uint16_t x, uint16_t y) {
    const VideoModeInfo& info = current_mode_info();
    switch (info.kind) {
        case ModeKind::cga_graphics: {
            uint16_t row = cga_row_offset(y);
            if (info.pixel_width == 640)
                return cga_byte(uint16_t(row + (x >> 3))) >> (7 - (x & 7)) & 1;
            return cga_byte(uint16_t(row + (x >> 2))) >> (6 - 2 * (x & 3)) & 3;
        }
        case ModeKind::planar: {
            const PlanarMemory& m = planar_memory();
            uint16_t offset = planar_offset(info, page, x, y);
            unsigned shift = 7 - (x & 7);
            unsigned colour = 0;
            for (unsigned plane = 0; plane < 4; ++plane)
                colour |= (m.planes[plane][offset] >> shift & 1u) << plane;
            return uint8_t(colour & mode_planes(info.mode));
        }
        case ModeKind::linear_256:
            return linear_256_byte(uint16_t(y * linear_256_row_bytes + x));
        case ModeKind::text:
            return 0;
    }
    return 0;
}

}  // namespace machine
