// How the display logic reads video memory in the current mode: what the CRT controller's timing
// registers and the adapters' mode bits amount to, set together by the BIOS with a mode.
#pragma once

#include <cstdint>

#include "machine/hardware/colour_signals.h"

namespace machine {

enum class DotFormat {
    text,        // characters and attributes
    cga_2_bits,  // four dots a byte in the CGA's two banks at B800
    cga_1_bit,   // eight dots a byte, the same banks
    planar,      // a bit of each of the four planes a dot, eight dots a byte
    linear_256,  // a byte a dot at A000
};

struct DisplayFormat {
    DotFormat dots = DotFormat::text;
    uint16_t width_px = 0;
    uint16_t height_px = 0;
    uint8_t planes_read = 0x0F;  // the planes that hold colour numbers, for a read-dot
    ColourSignals signals = ColourSignals::rgb_64;  // the monitor the mode drives
};

}  // namespace machine
