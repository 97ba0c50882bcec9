// EGA/VGA attribute controller (port 3C0 for index and data in turn, 3C1 to read on the VGA):
// the palette from colour numbers to the colours sent on, and the overscan (border).
#pragma once

#include <array>
#include <cstdint>

namespace machine {

struct AttributeModeControl {         // register 10h
    bool graphics = false;            // bit 0: graphics rather than text
    bool monochrome = false;          // bit 1: monochrome attributes
    bool line_graphics = false;       // bit 2: the ninth dot repeats the eighth for C0-DF
    bool blink = true;                // bit 3: attribute bit 7 blinks instead of brightening
    bool panning_compatible = false;  // bit 5
    bool eight_bit_colour = false;    // bit 6: two dots make one 256-colour pixel (VGA)
    bool palette_bits_5_4 = false;    // bit 7: colour select gives DAC index bits 5-4 (VGA)
};

struct AttributeController {
    bool index_next = true;  // the flip-flop: the next write to 3C0 is an index; a read of the
                             // input status port (3DA) sets it again
    uint8_t index = 0;       // bits 0-4 of an index write
    bool palette_address_source = true;   // index bit 5: clear while the processor loads the
                                          // palette, and the screen then shows only the overscan
    std::array<uint8_t, 16> palette{};    // registers 0-Fh: the colour each colour number sends
    AttributeModeControl mode_control{};  // register 10h
    uint8_t overscan = 0;                 // register 11h: the border's colour
    uint8_t colour_plane_enable = 0x0F;   // register 12h: bit n lets plane n reach the palette
    uint8_t horizontal_panning = 0;       // register 13h
    uint8_t colour_select = 0;            // register 14h: bits 0-1 DAC bits 5-4, 2-3 bits 7-6
};

AttributeModeControl decode_attribute_mode_control(uint8_t value);
uint8_t attribute_index_read();
void attribute_write(uint8_t value);  // 3C0: index or data, by the flip-flop
uint8_t attribute_data_read();        // 3C1
void reset_attribute_flip_flop();     // what a read of 3DA does to it

}  // namespace machine
