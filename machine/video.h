// The video adapter: text modes with their pages, adapter registers and the BIOS video services.
#pragma once

#include <cstdint>

#include "machine/registers.h"

namespace machine {

enum class Adapter { mono, cga, ega, vga };

constexpr uint16_t mono_segment = 0xB000;
constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t graphics_segment = 0xA000;

// CGA mode control register, port 3D8 (monochrome: 3B8).
struct ModeControl {
    bool text_80_columns = true;   // bit 0
    bool graphics = false;         // bit 1
    bool monochrome = false;       // bit 2: colour burst off
    bool video_enabled = true;     // bit 3
    bool high_resolution = false;  // bit 4: 640-dot graphics
    bool blink = true;             // bit 5: attribute bit 7 blinks instead of a bright background
};
ModeControl decode_mode_control(uint8_t value);
uint8_t encode_mode_control(const ModeControl& mode_control);

// CRT controller registers the display reads (index port 3D4/3B4, data port 3D5/3B5).
struct CrtController {
    uint8_t index = 0;
    uint8_t cursor_start = 6;      // register 0Ah: bit 5 hides the cursor, bits 0-4 start line
    uint8_t cursor_end = 7;        // register 0Bh: bits 0-4 end line
    uint16_t start_address = 0;    // registers 0Ch/0Dh: first displayed word
    uint16_t cursor_location = 0;  // registers 0Eh/0Fh: cursor cell as a word index
};

// EGA/VGA attribute controller mode control (register 10h), as far as text modes need it.
struct AttributeMode {
    bool blink = true;  // bit 3: attribute bit 7 blinks instead of a bright background
};

struct VideoState {
    Adapter adapter = Adapter::vga;
    uint8_t mode = 3;
    ModeControl mode_control{};
    CrtController crtc{};
    AttributeMode attribute_mode{};
    uint8_t status_toggle = 0;  // advances on every read of the status port
};

VideoState& video();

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
void write_char_only(uint8_t page, uint8_t character, uint16_t count);                     // 0Ah
void set_blink(bool blink);             // AX=1003h on EGA/VGA; port 3D8 bit 5 on CGA
bool video_interrupt(Registers& regs);  // int 10h by registers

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
};
TextView text_view();

// Port handlers of the adapter, registered by the port map.
uint8_t crtc_index_read();
void crtc_index_write(uint8_t value);
uint8_t crtc_data_read();
void crtc_data_write(uint8_t value);
uint8_t mode_control_read();
void mode_control_write(uint8_t value);
uint8_t status_register_read();  // 3DA/3BA: retrace bits toggle so that retrace waits end
// Whether the adapter answers on an I/O port of the 3Bx (monochrome) or 3Dx (colour) group: the
// monochrome adapter only on 3Bx, CGA only on 3Dx, EGA and VGA on the group of the current mode
// and never on the CGA/MDA mode control port.
bool adapter_decodes(uint16_t port);

}  // namespace machine
