// How the video adapter shows a text attribute, shared by the terminal and the window.
#pragma once

#include <cstdint>

namespace host {

// The 16 colours of the PC in its own order (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright).
inline constexpr uint32_t pc_rgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The square of the distance between two colours (0xRRGGBB).
long colour_distance(uint32_t a, uint32_t b);
// The PC colour (0 to 15, or 0 to 7) nearest to a colour.
int pc_colour_index(uint32_t rgb, int count);

struct TextLook {
    int fg = 7;  // colours 0..15
    int bg = 0;
    bool blink = false;      // the character blinks (bit 7 with blinking on)
    bool underline = false;  // monochrome attribute x1
};

// `blink`: bit 7 blinks rather than brightening the background.
TextLook text_look(uint8_t attr, bool monochrome, bool blink);

}  // namespace host
