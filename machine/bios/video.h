// The BIOS video services: text modes with their pages, the cursor, scrolling and the characters,
// and the view of the displayed page that front-ends show.
#pragma once

#include <array>
#include <cstdint>

#include "machine/bios/registers.h"
#include "machine/hardware/video_adapter.h"
#include "machine/hardware/video_output.h"

namespace machine {

void reset_video(Adapter adapter);  // power-on: adapter chosen, equipment word, mode 3 or 7
void set_video_mode(uint8_t mode);  // int 10h AH=00h (bit 7 of mode keeps memory)
void set_cursor_shape(uint8_t start_line, uint8_t end_line);            // AH=01h
void set_cursor_position(uint8_t page, uint8_t row, uint8_t column);    // AH=02h
void get_cursor_position(uint8_t page, uint8_t& row, uint8_t& column);  // AH=03h (position)
void select_display_page(uint8_t page);                                 // AH=05h
// AH=06h / 07h on the displayed page: lines 0 blanks the window; fill with `attribute`.
void scroll_window_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right);
void scroll_window_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right);
uint16_t read_char_attr(uint8_t page);  // AH=08h: attribute (high), character (low)
void write_char_attr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count);  // 09h
// AH=0Ah: the cells keep their attributes; graphics modes draw in `graphics_colour` (BL).
void write_char_only(uint8_t page, uint8_t character, uint8_t graphics_colour, uint16_t count);
void set_blink(bool blink);             // AX=1003h on EGA/VGA; port 3D8 bit 5 on CGA
bool video_interrupt(Registers& regs);  // int 10h by registers
// The beep of the teletype bell: 896 Hz for 31/64 s.
void bios_beep();

// What front-ends show: the displayed text page, read from video memory.
struct TextView {
    bool text_mode = true;
    uint16_t columns = 80;
    uint16_t rows = 25;
    uint16_t segment = colour_segment;
    uint16_t start_offset = 0;  // byte offset of the displayed page in the segment
    bool monochrome = false;
    bool blink = true;  // bit 7 blinks (shown as a plain background) or brightens
    bool cursor_visible = true;
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
    uint8_t cursor_start = 6;
    uint8_t cursor_end = 7;
    uint8_t cell_lines = 8;  // scan lines of the cell the cursor lines count in (14 monochrome)
    std::array<Rgb, 16> colours{};  // what the attribute colours show as
    Rgb border{};
};
TextView text_view();

}  // namespace machine
