// The video BIOS in the graphics modes: dots, characters drawn from the character patterns,
// scrolling, and the colour services (CGA palette, EGA/VGA palette registers and DAC).
#pragma once

#include <cstdint>

#include "machine/bios/registers.h"
#include "machine/hardware/colour_signals.h"
#include "machine/bios/video_modes.h"

namespace machine {

// AH=0Ch and 0Dh. Bit 7 of the colour combines the dot by exclusive-or. Coordinates are not
// checked: a dot off the screen lands where the address arithmetic leads, inside video memory.
// The page counts in the planar modes only (the others have one).
void write_dot(uint8_t page, uint16_t x, uint16_t y, uint8_t colour);
uint8_t read_dot(uint8_t page, uint16_t x, uint16_t y);

// AH=09h, 0Ah and 0Eh in a graphics mode: `count` characters from the cursor of `page` on, in
// colour (bit 7 exclusive-or, except in the 256-colour mode), cut at the end of the row.
void write_graphics_char(uint8_t page, uint8_t character, uint8_t colour, uint16_t count);
// AH=06h and 07h in a graphics mode, on the displayed page; lines 0 blanks the window.
void scroll_graphics(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                     uint8_t bottom, uint8_t right);

// AH=0Bh: BH=0 background and border colour (bits 0-3, bit 4 bright 320-dot colours), BH=1 the
// 320-dot palette.
void set_cga_background(uint8_t colour);
void select_cga_palette(uint8_t palette);

// AH=10h; only EGA and VGA have the registers.
void set_palette_register(uint8_t index, uint8_t value);  // AL=00h
void set_overscan(uint8_t value);                         // AL=01h

// The interrupt 10h functions AH=0Bh and AH=10h by registers; false for what the adapter lacks.
bool cga_palette_interrupt(Registers& regs);
bool palette_interrupt(Registers& regs);

// The monitor a mode drives: 200-line graphics, monochrome, or 350 lines and more (text too).
ColourSignals monitor_signals(const VideoModeInfo& info);

// Set mode: the adapter's registers and colours as the BIOS sets them for the mode.
void load_mode_registers(const VideoModeInfo& info, Adapter adapter);

}  // namespace machine
