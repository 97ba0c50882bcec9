// The video adapter's registers and its state: which adapter the machine has, where its memory
// lies, and the register blocks the display reads.
#pragma once

#include <cstdint>

#include "machine/hardware/attribute_controller.h"
#include "machine/hardware/cga_colour_select.h"
#include "machine/hardware/dac.h"
#include "machine/hardware/display_format.h"
#include "machine/hardware/graphics_controller.h"
#include "machine/hardware/sequencer.h"

namespace machine {

enum class Adapter { mono, cga, ega, vga };

constexpr bool has_ega_or_vga(Adapter adapter) {
    return adapter == Adapter::ega || adapter == Adapter::vga;
}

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

// EGA/VGA miscellaneous output register (port 3C2), as far as the port decoding needs it.
struct MiscOutput {
    bool colour_io = true;  // bit 0: CRTC and status at 3Dx (set) or at 3Bx (clear)
};

struct VideoState {
    Adapter adapter = Adapter::vga;
    uint8_t mode = 3;
    ModeControl mode_control{};
    CrtController crtc{};
    DisplayFormat display{};
    MiscOutput misc_output{};
    CgaColourSelect cga_colour_select{};  // CGA only
    Sequencer sequencer{};                // EGA and VGA
    GraphicsController graphics{};
    AttributeController attribute{};
    Dac dac{};  // VGA only
    uint8_t status_toggle = 0;  // advances on every read of the status port
};

VideoState& video();

// Port handlers of the adapter, registered by the port map.
uint8_t crtc_index_read();
void crtc_index_write(uint8_t value);
uint8_t crtc_data_read();
void crtc_data_write(uint8_t value);
uint8_t mode_control_read();
void mode_control_write(uint8_t value);
uint8_t status_register_read();  // 3DA/3BA: retrace bits toggle so that retrace waits end
// Whether the adapter answers on an I/O port of the 3Bx (monochrome) or 3Dx (colour) group: the
// monochrome adapter only on 3Bx, CGA only on 3Dx, EGA and VGA on the group that the
// miscellaneous output register selects and never on the CGA/MDA mode control port.
bool adapter_decodes(uint16_t port);

}  // namespace machine
