// The video adapter's register blocks on their ports: CRT controller, mode control, status.
#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

// The one adapter state; other files reach it through video(), so a register written by one
// handler is seen at once by the others.
VideoState state;

// CRT controller register numbers (6845 and its EGA/VGA successors).
constexpr uint8_t crtc_cursor_start = 0x0A;
constexpr uint8_t crtc_cursor_end = 0x0B;
constexpr uint8_t crtc_start_high = 0x0C;
constexpr uint8_t crtc_start_low = 0x0D;
constexpr uint8_t crtc_cursor_high = 0x0E;
constexpr uint8_t crtc_cursor_low = 0x0F;

constexpr uint8_t status_retrace_bits = 0x09;  // bit 0 display disabled, bit 3 vertical retrace

// Replaces one half of a word and keeps the other, so a register pair can be written in either
// order: 1234h with high byte ABh becomes AB34h.
uint16_t with_high(uint16_t word, uint8_t high) {
    return uint16_t((word & 0x00FF) | high << 8);
}
uint16_t with_low(uint16_t word, uint8_t low) {
    return uint16_t((word & 0xFF00) | low);
}

}  // namespace

VideoState& video() {
    return state;
}

// The initialisers follow the order in which ModeControl declares its fields, bit 0 first, so
// reordering those fields would silently swap their meaning. Bits 6 and 7 are dropped. 29h gives
// 80 columns, video enabled and blink.
ModeControl decode_mode_control(uint8_t value) {
    return ModeControl{(value & 0x01) != 0, (value & 0x02) != 0, (value & 0x04) != 0,
                       (value & 0x08) != 0, (value & 0x10) != 0, (value & 0x20) != 0};
}

uint8_t encode_mode_control(const ModeControl& m) {
    return uint8_t((m.text_80_columns ? 0x01 : 0) | (m.graphics ? 0x02 : 0) |
                   (m.monochrome ? 0x04 : 0) | (m.video_enabled ? 0x08 : 0) |
                   (m.high_resolution ? 0x10 : 0) | (m.blink ? 0x20 : 0));
}

bool adapter_decodes(uint16_t port) {
    // Any port outside 3B0h-3BFh counts as colour here, so the question only makes sense for the
    // 3Bx and 3Dx groups.
    bool mono_port = (port & 0xFFF0) == 0x3B0;
    switch (video().adapter) {
        case Adapter::mono:
            return mono_port;
        case Adapter::cga:
            return !mono_port;
        case Adapter::ega:
        case Adapter::vga:
            break;
    }
    bool mode_control_port = (port & 0x000F) == 0x8;
    // The two flags must differ: with colour_io set, 3D4h answers (false against true) and 3B4h
    // does not (true against true).
    return !mode_control_port && mono_port != video().misc_output.colour_io;
}

uint8_t crtc_index_read() {
    return video().crtc.index;
}

void crtc_index_write(uint8_t value) {
    video().crtc.index = value;
}

uint8_t crtc_data_read() {
    const CrtController& crtc = video().crtc;
    // The whole index byte is compared, without masking. Registers not listed read as 0, and
    // writes to them are dropped.
    switch (crtc.index) {
        case crtc_cursor_start:
            return crtc.cursor_start;
        case crtc_cursor_end:
            return crtc.cursor_end;
        case crtc_start_high:
            return uint8_t(crtc.start_address >> 8);
        case crtc_start_low:
            return uint8_t(crtc.start_address);
        case crtc_cursor_high:
            return uint8_t(crtc.cursor_location >> 8);
        case crtc_cursor_low:
            return uint8_t(crtc.cursor_location);
        default:
            return 0;
    }
}

void crtc_data_write(uint8_t value) {
    CrtController& crtc = video().crtc;
    switch (crtc.index) {
        case crtc_cursor_start:
            crtc.cursor_start = value;
            break;
        case crtc_cursor_end:
            crtc.cursor_end = value;
            break;
        case crtc_start_high:
            // Each half takes effect at once: going from 00FFh to 0100h, high byte first, passes
            // through 01FFh until the low byte is written.
            crtc.start_address = with_high(crtc.start_address, value);
            break;
        case crtc_start_low:
            crtc.start_address = with_low(crtc.start_address, value);
            break;
        case crtc_cursor_high:
            crtc.cursor_location = with_high(crtc.cursor_location, value);
            break;
        case crtc_cursor_low:
            crtc.cursor_location = with_low(crtc.cursor_location, value);
            break;
        default:
            break;
    }
}

uint8_t mode_control_read() {
    // The value is rebuilt from the decoded flags, so bits 6 and 7 read as 0 whatever was written.
    return encode_mode_control(video().mode_control);
}

void mode_control_write(uint8_t value) {
    video().mode_control = decode_mode_control(value);
}

// Each read flips between "in retrace" and "displaying", so that both a wait for the retrace
// and a wait for its end come to an end at the next read.
uint8_t status_register_read() {
    VideoState& state = video();
    // Only the lowest bit matters, so the wrap from 255 to 0 keeps the alternation. Starting from
    // 0, the first read gives 09h and the second 00h.
    ++state.status_toggle;
    return (state.status_toggle & 1) != 0 ? status_retrace_bits : 0x00;
}

}  // namespace machine
