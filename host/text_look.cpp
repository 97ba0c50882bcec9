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

TextLook text_look(uint8_t attr, bool monochrome, bool blink) {
    return monochrome ? mono_look(attr, blink) : colour_look(attr, blink);
}

}  // namespace host
