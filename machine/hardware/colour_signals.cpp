// The colours that the adapter's colour values show as on the monitor the mode drives.
#include "machine/hardware/colour_signals.h"

namespace machine {

namespace {

constexpr uint8_t full_level = 42;  // two thirds of 63
constexpr uint8_t low_level = 21;

uint8_t level(uint8_t value, unsigned bit) {
    return (value >> bit & 1) != 0 ? full_level : 0;
}

}  // namespace

Rgb colour_levels(uint8_t value, ColourSignals signals) {
    switch (signals) {
        case ColourSignals::rgbi:
            return cga_colour_levels(uint8_t((value & 0x07) | (value & 0x10) >> 1));
        case ColourSignals::rgb_64: {
            auto both = [&](unsigned bit) {
                return uint8_t(level(value, bit) + ((value >> (bit + 3) & 1) != 0 ? low_level : 0));
            };
            return Rgb{both(2), both(1), both(0)};
        }
        case ColourSignals::monochrome: {
            uint8_t grey = uint8_t(level(value, 3) + ((value & 0x10) != 0 ? low_level : 0));
            return Rgb{grey, grey, grey};
        }
    }
    return Rgb{};
}

uint8_t colour_value(uint8_t colour, ColourSignals signals) {
    switch (signals) {
        case ColourSignals::rgbi:
            return uint8_t((colour & 0x07) | (colour & 0x08) << 1);
        case ColourSignals::rgb_64:
            // Bright colours add the low third to all three primaries; brown is dark yellow
            // with the low third of green instead of two thirds.
            if ((colour & 0x0F) == 0x06) return 0x14;
            return uint8_t((colour & 0x07) | ((colour & 0x08) ? 0x38 : 0));
        case ColourSignals::monochrome:
            return uint8_t((colour & 0x07) != 0 ? 0x08 : 0) | ((colour & 0x08) ? 0x10 : 0);
    }
    return 0;
}

Rgb cga_colour_levels(uint8_t colour) {
    uint8_t bright = (colour & 0x08) != 0 ? low_level : 0;
    Rgb rgb{uint8_t(level(colour, 2) + bright), uint8_t(level(colour, 1) + bright),
            uint8_t(level(colour, 0) + bright)};
    // The monitor shows dark yellow as brown by halving its green.
    if ((colour & 0x0F) == 0x06) rgb.green = low_level;
    return rgb;
}

}  // namespace machine
