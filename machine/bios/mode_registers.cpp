// The adapter's registers as the BIOS programs them when it sets a mode: the EGA/VGA sequencer,
// graphics controller and attribute controller, the VGA's DAC colours, and the CGA's colour
// select; and the video window, which is open in the planar modes.
#include <array>

#include "machine/bios/graphics_services.h"
#include "machine/bios/video.h"
#include "machine/hardware/colour_signals.h"
#include "machine/hardware/planar_memory.h"

namespace machine {

namespace {

using Palette = std::array<uint8_t, 16>;

// The CGA modes: colours 1 to 3 are bright cyan, magenta and white (mode 4) or bright cyan, red
// and white (mode 5); in mode 6 the dots are white.
constexpr Palette palette_mode_4 = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07,
                                    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr Palette palette_mode_5 = {0x00, 0x13, 0x14, 0x17, 0x02, 0x04, 0x06, 0x07,
                                    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr Palette palette_white_dots = {0x00, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                                        0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17};
// Mode 0Fh: video (bit 3) and intensity (bit 4) on planes 0 and 2.
constexpr Palette palette_monochrome = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                        0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};
constexpr Palette palette_two_colours = {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
                                         0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
constexpr Palette palette_identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The 16 colours in the form of the mode's monitor.
Palette sixteen_colours(ColourSignals signals) {
    Palette palette{};
    for (uint8_t n = 0; n < 16; ++n)
        palette[n] = colour_value(n, signals);
    return palette;
}

Palette palette_of(const VideoModeInfo& info) {
    switch (info.mode) {
        case 0x04:
            return palette_mode_4;
        case 0x05:
            return palette_mode_5;
        case 0x06:
            return palette_white_dots;
        case 0x0D:
        case 0x0E:
            return sixteen_colours(ColourSignals::rgbi);
        case 0x0F:
            return palette_monochrome;
        case 0x11:
            return palette_two_colours;
        case 0x13:
            return palette_identity;
        default:
            return sixteen_colours(ColourSignals::rgb_64);
    }
}

uint8_t mode_control_of(const VideoModeInfo& info) {
    switch (info.kind) {
        case ModeKind::text:
            return info.monochrome ? 0x0E : 0x08;
        case ModeKind::linear_256:
            return 0x41;
        default:
            return info.monochrome ? 0x0B : 0x01;
    }
}

uint8_t plane_enable_of(const VideoModeInfo& info) {
    if (info.kind == ModeKind::cga_graphics) return info.pixel_width == 640 ? 0x01 : 0x03;
    return info.kind == ModeKind::planar ? mode_planes(info.mode) : 0x0F;
}

// The VGA's default 256 colours: the 16 colours, 16 greys, then three brightnesses of three
// saturations of 24 hues, and 8 blacks.
void load_256_colours(std::array<Rgb, 256>& colours) {
    for (uint8_t n = 0; n < 16; ++n)
        colours[n] = cga_colour_levels(n);
    constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (unsigned n = 0; n < 16; ++n)
        colours[16 + n] = Rgb{greys[n], greys[n], greys[n]};
    // Levels of a hue circle, from the weakest to the strongest component, for each brightness
    // and saturation in table order.
    constexpr uint8_t levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // The circle from blue through magenta, red, yellow, green and cyan: level indices of red,
    // green and blue.
    constexpr uint8_t circle[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    unsigned n = 32;
    for (const auto& level : levels) {
        for (const auto& hue : circle)
            colours[n++] = Rgb{level[hue[0]], level[hue[1]], level[hue[2]]};
    }
    for (; n < 256; ++n)
        colours[n] = Rgb{};
}

// The other modes: the 64 colours of the monitor the mode drives, repeated over the table.
void load_64_colours(std::array<Rgb, 256>& colours, ColourSignals signals) {
    for (unsigned n = 0; n < 256; ++n)
        colours[n] = colour_levels(uint8_t(n & 0x3F), signals);
}

void load_ega_vga_registers(VideoState& v, const VideoModeInfo& info) {
    v.sequencer = Sequencer{};
    v.graphics = GraphicsController{};
    GraphicsMiscellaneous& misc = v.graphics.miscellaneous;
    switch (info.kind) {
        case ModeKind::text:
            v.sequencer.memory_mode = 0x02;
            v.graphics.mode.odd_even = true;
            misc = GraphicsMiscellaneous{false, true, uint8_t(info.monochrome ? 2 : 3)};
            break;
        case ModeKind::cga_graphics:
            v.sequencer.memory_mode = 0x02;
            v.graphics.mode.odd_even = info.pixel_width == 320;
            v.graphics.mode.shift_register = info.pixel_width == 320 ? 1 : 0;
            misc = GraphicsMiscellaneous{true, true, 3};
            break;
        case ModeKind::planar:
            break;
        case ModeKind::linear_256:
            v.sequencer.memory_mode = 0x0E;
            v.graphics.mode.shift_register = 2;
            break;
    }
    v.attribute = AttributeController{};
    v.attribute.palette = palette_of(info);
    v.attribute.mode_control = decode_attribute_mode_control(mode_control_of(info));
    v.attribute.colour_plane_enable = plane_enable_of(info);
}

DotFormat dots_of(const VideoModeInfo& info) {
    switch (info.kind) {
        case ModeKind::cga_graphics:
            return info.pixel_width == 640 ? DotFormat::cga_1_bit : DotFormat::cga_2_bits;
        case ModeKind::planar:
            return DotFormat::planar;
        case ModeKind::linear_256:
            return DotFormat::linear_256;
        case ModeKind::text:
            break;
    }
    return DotFormat::text;
}

}  // namespace

ColourSignals monitor_signals(const VideoModeInfo& info) {
    if (info.monochrome) return ColourSignals::monochrome;
    bool lines_200 = info.kind != ModeKind::text && info.pixel_height == 200;
    return lines_200 ? ColourSignals::rgbi : ColourSignals::rgb_64;
}

void load_mode_registers(const VideoModeInfo& info, Adapter adapter) {
    VideoState& v = video();
    v.display = DisplayFormat{dots_of(info), info.pixel_width, info.pixel_height,
                              mode_planes(info.mode), monitor_signals(info)};
    if (adapter == Adapter::cga) {
        v.cga_colour_select = decode_cga_colour_select(info.mode == 0x06 ? 0x3F : 0x30);
    }
    if (has_ega_or_vga(adapter)) load_ega_vga_registers(v, info);
    if (adapter == Adapter::vga) {
        v.dac = Dac{};
        if (info.kind == ModeKind::linear_256) {
            load_256_colours(v.dac.colours);
        } else {
            load_64_colours(v.dac.colours, monitor_signals(info));
        }
    }
    set_video_window(info.kind == ModeKind::planar);
}

}  // namespace machine
