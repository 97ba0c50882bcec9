// The sequencer and graphics controller reached through their index and data ports.
#include "pgmrun/pc/plane_registers.h"

#include "machine/hardware/ports.h"

namespace pgmrun {

namespace {

namespace port {
constexpr uint16_t sequencer_index = 0x3C4;
constexpr uint16_t sequencer_data = 0x3C5;
constexpr uint16_t graphics_index = 0x3CE;
constexpr uint16_t graphics_data = 0x3CF;
}  // namespace port

}  // namespace

void set_sequencer_register(uint8_t index, uint8_t value) {
    machine::port_out(port::sequencer_index, index);
    machine::port_out(port::sequencer_data, value);
}

void set_graphics_register(uint8_t index, uint8_t value) {
    machine::port_out(port::graphics_index, index);
    machine::port_out(port::graphics_data, value);
}

}  // namespace pgmrun
