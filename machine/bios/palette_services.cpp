// AH=0Bh and AH=10h: the CGA's background, border and palette, and on EGA and VGA the same
// through the attribute controller, its palette registers and overscan, and the VGA's DAC.
#include "machine/bios/bios_data.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/registers.h"
#include "machine/bios/video.h"
#include "machine/hardware/colour_signals.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

namespace bd = bios_data;

constexpr uint8_t palette_cyan_bit = 0x20;
constexpr uint8_t overscan_index = 0x11;

// Colours 1 to 3 of the 320-dot modes on EGA and VGA, as the CGA's colour select gives them.
void load_320_dot_palette(uint8_t select) {
    const VideoModeInfo& info = current_mode_info();
    if (info.kind != ModeKind::cga_graphics || info.pixel_width != 320) return;
    Cga320DotColours dots =
        cga_320_dot_colours(decode_cga_colour_select(select), info.mode == 0x05);
    for (unsigned n = 1; n < 4; ++n)
        video().attribute.palette[n] = colour_value(dots.colours[n - 1], ColourSignals::rgbi);
}

void store_colour_select(uint8_t select) {
    write_byte(bd::segment, bd::cga_palette, select);
    if (video().adapter == Adapter::cga) cga_colour_select_write(select);
}

bool is_ega_or_vga() {
    return has_ega_or_vga(video().adapter);
}
bool is_vga() {
    return video().adapter == Adapter::vga;
}

// ES:DX, 17 bytes: palette registers 0-15 and the overscan.
void load_all_registers(const Registers& r) {
    for (uint8_t n = 0; n < 16; ++n)
        set_palette_register(n, read_byte(r.es, uint16_t(r.dx + n)));
    set_overscan(read_byte(r.es, uint16_t(r.dx + 16)));
}

void store_all_registers(const Registers& r) {
    const AttributeController& a = video().attribute;
    for (uint8_t n = 0; n < 16; ++n)
        write_byte(r.es, uint16_t(r.dx + n), a.palette[n]);
    write_byte(r.es, uint16_t(r.dx + 16), a.overscan);
}

// ES:DX, three levels a colour, for CX colours from BX on.
void dac_block(const Registers& r, bool load) {
    Dac& dac = video().dac;
    for (uint16_t i = 0; i < r.cx; ++i) {
        Rgb& colour = dac.colours[uint8_t(r.bx + i)];
        uint16_t at = uint16_t(r.dx + 3 * i);
        if (load) {
            colour = Rgb{uint8_t(read_byte(r.es, at) & 0x3F),
                         uint8_t(read_byte(r.es, uint16_t(at + 1)) & 0x3F),
                         uint8_t(read_byte(r.es, uint16_t(at + 2)) & 0x3F)};
        } else {
            write_byte(r.es, at, colour.red);
            write_byte(r.es, uint16_t(at + 1), colour.green);
            write_byte(r.es, uint16_t(at + 2), colour.blue);
        }
    }
}

}  // namespace

// In text modes and the 256-colour mode the colour is the border's; in the 320-dot modes the
// background's and the border's, with bit 4 brightening colours 1 to 3; in the 640-dot mode the
// CGA takes it for the dots' colour, and EGA and VGA do the same for the programs written for it.
void set_cga_background(uint8_t colour) {
    uint8_t select = uint8_t((read_byte(bd::segment, bd::cga_palette) & 0xE0) | (colour & 0x1F));
    store_colour_select(select);
    if (!is_ega_or_vga()) return;
    const VideoModeInfo& info = current_mode_info();
    uint8_t value = colour_value(colour, monitor_signals(info));
    AttributeController& a = video().attribute;
    if (info.kind == ModeKind::cga_graphics && info.pixel_width == 640) {
        a.palette[1] = value;
        return;
    }
    a.overscan = value;
    // In the 256-colour mode both halves of every dot pass through the palette registers, so
    // making register 0 the background would recolour most of the picture: there the colour is
    // the border's alone.
    if (info.kind == ModeKind::text || info.kind == ModeKind::linear_256) return;
    a.palette[0] = value;
    load_320_dot_palette(select);
}

void select_cga_palette(uint8_t palette) {
    uint8_t select = read_byte(bd::segment, bd::cga_palette);
    select = uint8_t((palette & 1) ? select | palette_cyan_bit : select & ~palette_cyan_bit);
    store_colour_select(select);
    if (is_ega_or_vga()) load_320_dot_palette(select);
}

void set_palette_register(uint8_t index, uint8_t value) {
    if (!is_ega_or_vga()) return;
    if (index < 16) {
        video().attribute.palette[index] = value & 0x3F;
    } else if (index == overscan_index) {
        set_overscan(value);
    }
}

void set_overscan(uint8_t value) {
    if (is_ega_or_vga()) video().attribute.overscan = value;
}

bool cga_palette_interrupt(Registers& r) {
    switch (r.bh()) {
        case 0:
            set_cga_background(r.bl());
            return true;
        case 1:
            select_cga_palette(r.bl());
            return true;
        default:
            return false;
    }
}

// AH=10h: AL=00h-03h on EGA and VGA; the read functions and the DAC on the VGA only.
bool palette_interrupt(Registers& r) {
    if (!is_ega_or_vga()) return false;
    switch (r.al()) {
        case 0x00:
            set_palette_register(r.bl(), r.bh());
            return true;
        case 0x01:
            set_overscan(r.bh());
            return true;
        case 0x02:
            load_all_registers(r);
            return true;
        case 0x03:
            set_blink(r.bl() != 0);
            return true;
        default:
            break;
    }
    if (!is_vga()) return false;
    const AttributeController& a = video().attribute;
    switch (r.al()) {
        case 0x07:
            r.set_bh(r.bl() < 16 ? a.palette[r.bl()] : r.bl() == overscan_index ? a.overscan : 0);
            return true;
        case 0x08:
            r.set_bh(a.overscan);
            return true;
        case 0x09:
            store_all_registers(r);
            return true;
        case 0x10:
            video().dac.colours[uint8_t(r.bx)] =
                Rgb{uint8_t(r.dh() & 0x3F), uint8_t(r.ch() & 0x3F), uint8_t(r.cl() & 0x3F)};
            return true;
        case 0x12:
            dac_block(r, true);
            return true;
        case 0x15: {
            const Rgb& colour = video().dac.colours[r.bl()];
            r.set_dh(colour.red);
            r.set_ch(colour.green);
            r.set_cl(colour.blue);
            return true;
        }
        case 0x17:
            dac_block(r, false);
            return true;
        default:
            return false;
    }
}

}  // namespace machine
