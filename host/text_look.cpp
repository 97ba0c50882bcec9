// The look of a text cell that both screen front-ends share: colours, blinking, the cursor lines.
#include "host/text_look.h"

namespace host {

namespace {

// Monochrome attributes: 00/08/80/88 hide the character, x0 with a light background is
// reverse video, 01 underlines, bit 3 brightens.
TextLook mono_look(uint8_t attr, bool blink) {
    TextLook look;
    uint8_t low = attr & 0x77;
    if (low == 0x00) {
        look.fg = 0;
    } else if (low == 0x70) {
        look.fg = 0;
        look.bg = 7;
    } else {
        look.fg = (attr & 0x08) ? 15 : 7;
        look.underline = (attr & 0x07) == 0x01;
    }
    look.blink = blink && (attr & 0x80);
    return look;
}

TextLook colour_look(uint8_t attr, bool blink) {
    TextLook look;
    look.fg = attr & 0x0F;
    look.bg = (attr >> 4) & 0x07;
    if (attr & 0x80) {
        if (blink) {
            look.blink = true;
        } else {
            look.bg |= 0x08;
        }
    }
    return look;
}

}  // namespace

long colour_distance(uint32_t a, uint32_t b) {
    auto level = [](uint32_t rgb, int shift) { return long(rgb >> shift & 0xFF); };
    long dr = level(a, 16) - level(b, 16), dg = level(a, 8) - level(b, 8),
         db = level(a, 0) - level(b, 0);
    return dr * dr + dg * dg + db * db;
}

int pc_colour_index(uint32_t rgb, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        if (colour_distance(rgb, pc_rgb[i]) < colour_distance(rgb, pc_rgb[best])) best = i;
    }
    return best;
}

TextLook text_look(uint8_t attr, bool monochrome, bool blink) {
    return monochrome ? mono_look(attr, blink) : colour_look(attr, blink);
}

}  // namespace host
