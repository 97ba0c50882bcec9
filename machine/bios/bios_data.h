// Fixed addresses of the PC's low memory and ROM.
#pragma once

#include <cstdint>

namespace machine::bios_data {

constexpr uint16_t segment = 0x0040;  // BIOS data area; offsets below are within it

constexpr uint16_t lpt1_base_port = 0x0008;  // word: I/O base of the first printer port
constexpr uint16_t equipment_word = 0x0010;  // bits 4-5: initial video mode (3 = mono 80x25)
constexpr uint16_t memory_size_kb = 0x0013;  // word: conventional memory in KiB
constexpr uint16_t keyboard_flags = 0x0017;  // byte: shift, ctrl, alt states
constexpr uint16_t keyboard_head = 0x001A;   // word: offset of the next key word to read
constexpr uint16_t keyboard_tail = 0x001C;   // word: offset where the next key word is stored
constexpr uint16_t keyboard_ring = 0x001E;   // 16 words of key words
constexpr uint16_t keyboard_ring_end = 0x003E;
constexpr uint16_t video_mode = 0x0049;        // byte: current BIOS video mode
constexpr uint16_t video_columns = 0x004A;     // word: text columns
constexpr uint16_t video_page_size = 0x004C;   // word: bytes per display page
constexpr uint16_t video_page_start = 0x004E;  // word: offset of the active page in video memory
constexpr uint16_t cursor_positions = 0x0050;  // 8 words: column (low), row (high) per page
constexpr uint16_t cursor_shape = 0x0060;      // word: end line (low), start line (high)
constexpr uint16_t active_page = 0x0062;       // byte: displayed page
constexpr uint16_t crtc_base_port = 0x0063;    // word: 3D4 colour, 3B4 monochrome
constexpr uint16_t mode_control = 0x0065;      // byte: last value written to port 3D8/3B8
constexpr uint16_t cga_palette = 0x0066;       // byte: last value written to port 3D9
constexpr uint16_t tick_count = 0x006C;        // dword: ticks since midnight
constexpr uint16_t midnight_flag = 0x0070;     // byte: set when the count passed midnight
constexpr uint16_t break_flag = 0x0071;        // byte: bit 7 set by Ctrl-Break
constexpr uint16_t keyboard_ring_start_ptr = 0x0080;  // word: offset of the ring's first word
constexpr uint16_t keyboard_ring_end_ptr = 0x0082;    // word: offset just past the ring
constexpr uint16_t video_rows_minus_one = 0x0084;     // byte: EGA/VGA text rows - 1
constexpr uint16_t char_height = 0x0085;              // word: scan lines per character
constexpr uint16_t ega_misc = 0x0087;                 // byte: EGA/VGA mode options

}  // namespace machine::bios_data

namespace machine::rom {

constexpr uint16_t segment = 0xF000;
constexpr uint16_t machine_id = 0xFFFE;     // byte: FC = AT class, FD = PCjr, FF = PC
constexpr uint16_t font_8x8_low = 0xFA6E;   // 8 x 8 patterns of codes 0..127, 8 bytes each
constexpr uint16_t font_8x8_high = 0xE000;  // codes 128..255; interrupt vector 1F points here
constexpr uint8_t default_machine_id = 0xFC;

}  // namespace machine::rom

namespace machine::dos_memory {

constexpr uint16_t arena_start = 0x0800;  // first memory control block
constexpr uint16_t arena_end = 0xA000;    // conventional memory ends at video memory

}  // namespace machine::dos_memory
