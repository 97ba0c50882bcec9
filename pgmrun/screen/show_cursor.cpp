// The cursor that answer input draws itself where the adapter shows none: in graphics modes, a
// character or a bar, and with a font, one of its glyphs.
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr int16_t vga_256_colour_mode = 19;
constexpr int16_t mono_text_mode = 7;
constexpr uint16_t bar_bytes_per_row = 2560;   // 8 pixel rows of 320 bytes
constexpr uint16_t bar_offset_in_cell = 2240;  // the bottom pixel row of the cell

bool text_mode(int16_t mode) {
    return mode < 4 || mode == mono_text_mode;
}

}  // namespace

// Drawn by exclusive-or, so a second call takes it away again.
void show_cursor() {
    if (font_in_use()) {
        font_cursor();
        return;
    }
    if (screen.video_mode == vga_256_colour_mode) {
        uint16_t at = uint16_t(screen.cursor_row * bar_bytes_per_row + screen.cursor_col * 8 +
                               bar_offset_in_cell);
        for (uint16_t i = 0; i < 8; ++i) {
            uint16_t offset = uint16_t(at + i);
            machine::write_byte(
                machine::graphics_segment, offset,
                uint8_t(machine::read_byte(machine::graphics_segment, offset) ^ 15));
        }
        return;
    }
    if (text_mode(screen.video_mode) || screen.cursor_type == 0) return;
    machine::write_char_attr(uint8_t(screen.active_page), uint8_t(screen.cursor_type),
                             uint8_t((screen.text_attr & 0x0F) | xor_on), 1);
}

}  // namespace pgmrun
