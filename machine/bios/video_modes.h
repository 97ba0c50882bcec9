// The BIOS video modes: layout of each mode and which adapters provide it.
#pragma once

#include <cstdint>

#include "machine/bios/video.h"

namespace machine {

enum class ModeKind {
    text,          // character and attribute words
    cga_graphics,  // 2 or 4 colours, even and odd lines in two banks at B800
    planar,        // EGA/VGA 16 colours (or 2) in four bit planes at A000
    linear_256,    // VGA 320 x 200, one byte per pixel at A000
};

struct VideoModeInfo {
    uint8_t mode = 0;
    ModeKind kind = ModeKind::text;
    uint8_t adapters = 0;  // bit per Adapter that provides the mode (adapter_bit)
    uint16_t segment = colour_segment;
    uint16_t columns = 80;  // text columns (also the character grid of graphics modes)
    uint16_t rows = 25;
    uint16_t pixel_width = 0;  // graphics modes only
    uint16_t pixel_height = 0;
    uint16_t page_size = 0;       // bytes of one display page (0040:004C)
    uint8_t pages = 1;            // display pages on EGA and VGA
    uint8_t cga_pages = 1;        // display pages on CGA and the monochrome adapter
    uint8_t mode_control = 0;     // value of port 3D8/3B8 for the mode (0040:0065)
    uint8_t char_height_ega = 8;  // scan lines per character row on EGA
    uint8_t char_height_vga = 8;  // ... and on VGA
    bool monochrome = false;      // CRTC at 3B4, monochrome attributes
};

constexpr uint8_t adapter_bit(Adapter adapter) {
    return uint8_t(1u << unsigned(adapter));
}

// The planes that hold a planar mode's colour numbers: 0 and 2 in the monochrome mode 0Fh, plane 0
// in the two-colour mode 11h, all four in the others.
constexpr uint8_t mode_planes(uint8_t mode) {
    return mode == 0x0F ? 0x05 : mode == 0x11 ? 0x01 : 0x0F;
}

// The mode's entry when the adapter provides it, else nullptr.
const VideoModeInfo* find_video_mode(uint8_t mode, Adapter adapter);
// The entry of the mode now set (always present: an unknown mode is never set).
const VideoModeInfo& current_mode_info();
uint8_t page_count(const VideoModeInfo& info, Adapter adapter);
uint8_t displayed_page();  // the BIOS active page, 0040:0062

}  // namespace machine
