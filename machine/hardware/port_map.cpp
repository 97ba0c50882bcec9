// The port map: every device's handlers registered on their ports, in one place.
#include "machine/hardware/ports.h"
#include "machine/hardware/printer.h"
#include "machine/hardware/serial.h"
#include "machine/hardware/speaker.h"
#include "machine/hardware/video_adapter.h"

namespace machine {

namespace {

constexpr uint8_t open_bus = 0xFF;

// Adapter ports come in a monochrome (3Bx) and a colour (3Dx) group; the port number tells the
// handler which one was addressed.
uint8_t port_3x4_read(uint16_t port) {
    return adapter_decodes(port) ? crtc_index_read() : open_bus;
}
void port_3x4_write(uint16_t port, uint8_t value) {
    if (adapter_decodes(port)) crtc_index_write(value);
}
uint8_t port_3x5_read(uint16_t port) {
    return adapter_decodes(port) ? crtc_data_read() : open_bus;
}
void port_3x5_write(uint16_t port, uint8_t value) {
    if (adapter_decodes(port)) crtc_data_write(value);
}
uint8_t port_3x8_read(uint16_t port) {
    return adapter_decodes(port) ? mode_control_read() : open_bus;
}
void port_3x8_write(uint16_t port, uint8_t value) {
    if (adapter_decodes(port)) mode_control_write(value);
}
// Reading the input status also makes the attribute controller's next write an index.
uint8_t port_3xa_read(uint16_t port) {
    if (!adapter_decodes(port)) return open_bus;
    if (has_ega_or_vga(video().adapter)) reset_attribute_flip_flop();
    return status_register_read();
}

// The EGA's registers can only be written; the VGA reads them back and adds the DAC.
bool on_ega_or_vga() {
    return has_ega_or_vga(video().adapter);
}
bool on_vga() {
    return video().adapter == Adapter::vga;
}
uint8_t port_3c0_read(uint16_t) {
    return on_vga() ? attribute_index_read() : open_bus;
}
void port_3c0_write(uint16_t, uint8_t value) {
    if (on_ega_or_vga()) attribute_write(value);
}
uint8_t port_3c1_read(uint16_t) {
    return on_vga() ? attribute_data_read() : open_bus;
}
uint8_t port_3c4_read(uint16_t) {
    return on_vga() ? sequencer_index_read() : open_bus;
}
void port_3c4_write(uint16_t, uint8_t value) {
    if (on_ega_or_vga()) sequencer_index_write(value);
}
uint8_t port_3c5_read(uint16_t) {
    return on_vga() ? sequencer_data_read() : open_bus;
}
void port_3c5_write(uint16_t, uint8_t value) {
    if (on_ega_or_vga()) sequencer_data_write(value);
}
uint8_t port_3c6_read(uint16_t) {
    return on_vga() ? dac_pel_mask_read() : open_bus;
}
void port_3c6_write(uint16_t, uint8_t value) {
    if (on_vga()) dac_pel_mask_write(value);
}
uint8_t port_3c7_read(uint16_t) {
    return on_vga() ? dac_state_read() : open_bus;
}
void port_3c7_write(uint16_t, uint8_t value) {
    if (on_vga()) dac_read_index_write(value);
}
uint8_t port_3c8_read(uint16_t) {
    return on_vga() ? dac_write_index_read() : open_bus;
}
void port_3c8_write(uint16_t, uint8_t value) {
    if (on_vga()) dac_write_index_write(value);
}
uint8_t port_3c9_read(uint16_t) {
    return on_vga() ? dac_data_read() : open_bus;
}
void port_3c9_write(uint16_t, uint8_t value) {
    if (on_vga()) dac_data_write(value);
}
uint8_t port_3ce_read(uint16_t) {
    return on_vga() ? graphics_index_read() : open_bus;
}
void port_3ce_write(uint16_t, uint8_t value) {
    if (on_ega_or_vga()) graphics_index_write(value);
}
uint8_t port_3cf_read(uint16_t) {
    return on_vga() ? graphics_data_read() : open_bus;
}
void port_3cf_write(uint16_t, uint8_t value) {
    if (on_ega_or_vga()) graphics_data_write(value);
}
// The CGA's colour select; EGA and VGA have none.
void port_3d9_write(uint16_t, uint8_t value) {
    if (video().adapter == Adapter::cga) cga_colour_select_write(value);
}

uint8_t port_042_read(uint16_t) {
    return timer_2_data_read();
}
void port_042_write(uint16_t, uint8_t value) {
    timer_2_data_write(value);
}
void port_043_write(uint16_t, uint8_t value) {
    timer_control_write(value);
}
uint8_t port_061_read(uint16_t) {
    return speaker_control_read();
}
void port_061_write(uint16_t, uint8_t value) {
    speaker_control_write(value);
}

uint8_t port_378_read(uint16_t) {
    return printer_data_read();
}
void port_378_write(uint16_t, uint8_t value) {
    printer_data_write(value);
}
uint8_t port_379_read(uint16_t) {
    return printer_status_port_read();
}
uint8_t port_37a_read(uint16_t) {
    return printer_control_read();
}
void port_37a_write(uint16_t, uint8_t value) {
    printer_control_write(value);
}

uint8_t port_3f8_read(uint16_t) {
    return serial_receive_read();
}
uint8_t port_3fd_read(uint16_t) {
    return serial_line_status_read();
}

struct PortEntry {
    uint16_t port;
    PortReader reader;
    PortWriter writer;
};

const PortEntry standard_ports[] = {
    {0x0042, port_042_read, port_042_write},  // timer counter 2
    {0x0043, nullptr, port_043_write},        // timer control word
    {0x0061, port_061_read, port_061_write},  // system control port B: speaker
    {0x0378, port_378_read, port_378_write},  // LPT1 data
    {0x0379, port_379_read, nullptr},         // LPT1 status
    {0x037A, port_37a_read, port_37a_write},  // LPT1 control
    {0x03B4, port_3x4_read, port_3x4_write},  // monochrome CRTC index
    {0x03B5, port_3x5_read, port_3x5_write},  // monochrome CRTC data
    {0x03B8, port_3x8_read, port_3x8_write},  // monochrome mode control
    {0x03BA, port_3xa_read, nullptr},         // monochrome status
    {0x03C0, port_3c0_read, port_3c0_write},  // attribute controller index and data
    {0x03C1, port_3c1_read, nullptr},         // attribute controller data read
    {0x03C4, port_3c4_read, port_3c4_write},  // sequencer index
    {0x03C5, port_3c5_read, port_3c5_write},  // sequencer data
    {0x03C6, port_3c6_read, port_3c6_write},  // DAC pel mask
    {0x03C7, port_3c7_read, port_3c7_write},  // DAC state, read index
    {0x03C8, port_3c8_read, port_3c8_write},  // DAC write index
    {0x03C9, port_3c9_read, port_3c9_write},  // DAC data
    {0x03CE, port_3ce_read, port_3ce_write},  // graphics controller index
    {0x03CF, port_3cf_read, port_3cf_write},  // graphics controller data
    {0x03D4, port_3x4_read, port_3x4_write},  // colour CRTC index
    {0x03D5, port_3x5_read, port_3x5_write},  // colour CRTC data
    {0x03D8, port_3x8_read, port_3x8_write},  // CGA mode control
    {0x03D9, nullptr, port_3d9_write},        // CGA colour select
    {0x03DA, port_3xa_read, nullptr},         // colour status
    {0x03F8, port_3f8_read, nullptr},         // COM1 receive buffer
    {0x03FD, port_3fd_read, nullptr},         // COM1 line status
};

}  // namespace

void register_standard_ports() {
    for (const PortEntry& entry : standard_ports) {
        register_port(entry.port, entry.reader, entry.writer);
    }
}

}  // namespace machine
