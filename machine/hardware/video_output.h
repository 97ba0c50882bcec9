// What the video adapter sends to the monitor: the displayed page of a graphics mode as colour
// numbers, and the colour each number shows as.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace machine {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct DisplayedPicture {
    uint16_t width_px = 0;   // 320 or 640
    uint16_t height_px = 0;  // 200, 350 or 480
    std::vector<uint8_t>
        colour_numbers;              // width_px * height_px, top row first; what a read-dot returns
    std::array<Rgb, 256> colours{};  // what each colour number shows as (palette, DAC)
    Rgb border{};                    // overscan colour around the picture
    bool operator==(const DisplayedPicture&) const = default;
};

// Fills `picture` from video memory and the adapter's registers; false in text modes.
bool read_displayed_picture(DisplayedPicture& picture);

// In a text mode: what each of the 16 attribute colours shows as (through the EGA/VGA palette
// and the DAC), and the border (the overscan, or the CGA's colour select).
void read_text_colours(std::array<Rgb, 16>& colours, Rgb& border);

}  // namespace machine
