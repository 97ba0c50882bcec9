// The table of video modes and setting a mode: the data area, the registers, video memory.
#include "machine/bios/video_modes.h"

#include "machine/bios/bios_data.h"
#include "machine/bios/graphics_services.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/planar_memory.h"

namespace machine {

namespace {

namespace bd = bios_data;

constexpr uint8_t mono = adapter_bit(Adapter::mono);
constexpr uint8_t cga = adapter_bit(Adapter::cga);
constexpr uint8_t ega = adapter_bit(Adapter::ega);
constexpr uint8_t vga = adapter_bit(Adapter::vga);
constexpr uint8_t colour_adapters = cga | ega | vga;

using K = ModeKind;

// Ordered by mode number; find_video_mode searches it.
constexpr VideoModeInfo modes[] = {
    //  mode kind adapters segment cols rows  px   py  page  pg cpg ctl  ega vga mono
    {0x00, K::text, colour_adapters, colour_segment, 40, 25, 0, 0, 0x0800, 8, 8, 0x2C, 14, 16},
    {0x01, K::text, colour_adapters, colour_segment, 40, 25, 0, 0, 0x0800, 8, 8, 0x28, 14, 16},
    {0x02, K::text, colour_adapters, colour_segment, 80, 25, 0, 0, 0x1000, 8, 4, 0x2D, 14, 16},
    {0x03, K::text, colour_adapters, colour_segment, 80, 25, 0, 0, 0x1000, 8, 4, 0x29, 14, 16},
    {0x04, K::cga_graphics, colour_adapters, colour_segment, 40, 25, 320, 200, 0x4000, 1, 1, 0x2A,
     8, 8},
    {0x05, K::cga_graphics, colour_adapters, colour_segment, 40, 25, 320, 200, 0x4000, 1, 1, 0x2E,
     8, 8},
    {0x06, K::cga_graphics, colour_adapters, colour_segment, 80, 25, 640, 200, 0x4000, 1, 1, 0x1E,
     8, 8},
    {0x07, K::text, mono | vga, mono_segment, 80, 25, 0, 0, 0x1000, 8, 1, 0x29, 14, 16, true},
    {0x0D, K::planar, ega | vga, graphics_segment, 40, 25, 320, 200, 0x2000, 8, 1, 0x29, 8, 8},
    {0x0E, K::planar, ega | vga, graphics_segment, 80, 25, 640, 200, 0x4000, 4, 1, 0x29, 8, 8},
    {0x0F, K::planar, ega | vga, graphics_segment, 80, 25, 640, 350, 0x8000, 2, 1, 0x29, 14, 14,
     true},
    {0x10, K::planar, ega | vga, graphics_segment, 80, 25, 640, 350, 0x8000, 2, 1, 0x29, 14, 14},
    {0x11, K::planar, vga, graphics_segment, 80, 30, 640, 480, 0xA000, 1, 1, 0x29, 16, 16},
    {0x12, K::planar, vga, graphics_segment, 80, 30, 640, 480, 0xA000, 1, 1, 0x29, 16, 16},
    {0x13, K::linear_256, vga, graphics_segment, 40, 25, 320, 200, 0xFA00, 1, 1, 0x29, 8, 8},
};

constexpr uint16_t blank_cell = 0x0720;
constexpr uint16_t mono_cursor = 0x0B0C;    // start line 11, end line 12 of a 14-line cell
constexpr uint16_t colour_cursor = 0x0607;  // start line 6, end line 7 of an 8-line cell
constexpr uint8_t keep_memory_bit = 0x80;
constexpr uint8_t ega_misc_256k = 0x60;    // 0040:0087 bits 5-6: 256 KiB of video memory
constexpr uint8_t cga_palette_640 = 0x3F;  // 0040:0066 after mode 6
constexpr uint8_t cga_palette_default = 0x30;

// Video memory that the mode's pages cover on this adapter, in bytes from the mode's segment.
uint32_t memory_span(const VideoModeInfo& info, Adapter adapter) {
    if (info.kind == ModeKind::text) return uint32_t{info.page_size} * page_count(info, adapter);
    if (info.kind == ModeKind::cga_graphics) return 0x4000;
    return 0x10000;
}

void clear_video_memory(const VideoModeInfo& info, Adapter adapter) {
    uint32_t span = memory_span(info, adapter);
    if (info.kind == ModeKind::planar) {
        clear_planes();
        return;
    }
    if (info.kind != ModeKind::text) {
        fill_far(info.segment, 0, 0, span);
        return;
    }
    // Text pages never reach past their segment, so they are one piece of memory.
    uint8_t* cells = contiguous(info.segment, 0, span);
    for (uint32_t offset = 0; offset < span; offset += 2) {
        cells[offset] = uint8_t(blank_cell);
        cells[offset + 1] = uint8_t(blank_cell >> 8);
    }
}

void write_mode_data(const VideoModeInfo& info, Adapter adapter, bool keep_memory) {
    uint16_t cursor = info.monochrome ? mono_cursor : colour_cursor;
    write_byte(bd::segment, bd::video_mode, info.mode);
    write_word(bd::segment, bd::video_columns, info.columns);
    write_word(bd::segment, bd::video_page_size, info.page_size);
    write_word(bd::segment, bd::video_page_start, 0);
    fill_far(bd::segment, bd::cursor_positions, 0, 16);
    write_word(bd::segment, bd::cursor_shape, cursor);
    write_byte(bd::segment, bd::active_page, 0);
    write_word(bd::segment, bd::crtc_base_port, info.monochrome ? 0x3B4 : 0x3D4);
    write_byte(bd::segment, bd::mode_control, info.mode_control);
    write_byte(bd::segment, bd::cga_palette,
               info.mode == 0x06 ? cga_palette_640 : cga_palette_default);
    if (has_ega_or_vga(adapter)) {
        write_byte(bd::segment, bd::video_rows_minus_one, uint8_t(info.rows - 1));
        write_word(bd::segment, bd::char_height,
                   adapter == Adapter::vga ? info.char_height_vga : info.char_height_ega);
        write_byte(bd::segment, bd::ega_misc,
                   uint8_t(ega_misc_256k | (keep_memory ? keep_memory_bit : 0)));
    }
}

// The entry of video().mode on video().adapter, kept by set_video_mode: every character written
// asks for it.
const VideoModeInfo* mode_now = &modes[3];

}  // namespace

const VideoModeInfo* find_video_mode(uint8_t mode, Adapter adapter) {
    for (const VideoModeInfo& info : modes) {
        if (info.mode == mode && (info.adapters & adapter_bit(adapter)) != 0) return &info;
    }
    return nullptr;
}

const VideoModeInfo& current_mode_info() {
    return *mode_now;
}

uint8_t page_count(const VideoModeInfo& info, Adapter adapter) {
    return has_ega_or_vga(adapter) ? info.pages : info.cga_pages;
}

void reset_video(Adapter adapter) {
    video() = VideoState{};
    video().adapter = adapter;
    // Equipment word bits 4-5: 3 = monochrome 80 x 25, 2 = colour 80 x 25.
    uint16_t equipment = read_word(bd::segment, bd::equipment_word);
    equipment = uint16_t((equipment & ~0x0030) | (adapter == Adapter::mono ? 0x0030 : 0x0020));
    write_word(bd::segment, bd::equipment_word, equipment);
    set_video_mode(adapter == Adapter::mono ? 0x07 : 0x03);
}

// A colour adapter ignores a mode it does not provide, as its BIOS leaves the screen alone then.
// The monochrome adapter has one mode: the PC's BIOS sets mode 7 whatever mode is asked for, so
// a program's mode set still clears the screen.
void set_video_mode(uint8_t mode) {
    VideoState& state = video();
    bool keep_memory = (mode & keep_memory_bit) != 0;
    uint8_t wanted = state.adapter == Adapter::mono ? 0x07 : uint8_t(mode & ~keep_memory_bit);
    const VideoModeInfo* info = find_video_mode(wanted, state.adapter);
    if (info == nullptr) return;
    state.mode = info->mode;
    mode_now = info;
    state.mode_control = decode_mode_control(info->mode_control);
    load_mode_registers(*info, state.adapter);
    state.misc_output.colour_io = !info->monochrome;
    uint16_t cursor = info->monochrome ? mono_cursor : colour_cursor;
    state.crtc = CrtController{};
    state.crtc.cursor_start = uint8_t(cursor >> 8);
    state.crtc.cursor_end = uint8_t(cursor);
    write_mode_data(*info, state.adapter, keep_memory);
    if (!keep_memory) clear_video_memory(*info, state.adapter);
}

}  // namespace machine
