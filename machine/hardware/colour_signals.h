// What a colour value on the adapter's colour lines shows as on the monitor the mode drives, in
// the DAC's 6-bit levels: the 16 colours of the 200-line monitors (red, green, blue and
// intensity; dark yellow shown as brown), the 64 of the 350-line colour monitor (two levels a
// primary), and the grey of the monochrome monitor (video and intensity).
#pragma once

#include <cstdint>

#include "machine/hardware/video_output.h"

namespace machine {

enum class ColourSignals {
    rgbi,        // bits 0-2 blue, green, red; bit 4 intensity (the attribute palette's form)
    rgb_64,      // bits 0-2 blue, green, red at two thirds; bits 3-5 the same at one third
    monochrome,  // bit 3 video, bit 4 intensity
};

Rgb colour_levels(uint8_t value, ColourSignals signals);
// One of the 16 colours of the CGA (bit 0 blue, 1 green, 2 red, 3 bright).
Rgb cga_colour_levels(uint8_t colour);
// The value that shows CGA colour `colour` (0-15) on the monitor of `signals`.
uint8_t colour_value(uint8_t colour, ColourSignals signals);

}  // namespace machine
