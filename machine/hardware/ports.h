// The I/O port bus: devices register handlers; ports nobody owns read FFh and ignore writes.
#pragma once

#include <cstdint>

namespace machine {

using PortReader = uint8_t (*)(uint16_t port);
using PortWriter = void (*)(uint16_t port, uint8_t value);

void clear_ports();
void register_port(uint16_t port, PortReader reader, PortWriter writer);
uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

// Registers every device of the machine on its ports; the one place where the port map lives.
void register_standard_ports();

}  // namespace machine
