/*
 * Dispatches byte-wide port reads and writes through a table with one slot for each 16-bit port
 * number, so indexing needs no range check.
 */
#include <array>

#include "machine/ports.h"

namespace machine {

namespace {

constexpr uint8_t open_bus = 0xFF;

struct PortHandlers {
    PortReader reader = nullptr;
    PortWriter writer = nullptr;
};

std::array<PortHandlers, 0x10000> bus{};

}  // namespace

void clear_ports() {
    bus.fill(PortHandlers{});
}

// Replaces both directions at once: a null handler drops the one registered before.
void register_port(uint16_t port, PortReader reader, PortWriter writer) {
    bus[port] = PortHandlers{reader, writer};
}

uint8_t port_in(uint16_t port) {
    PortReader reader = bus[port].reader;
    return reader != nullptr ? reader(port) : open_bus;
}

void port_out(uint16_t port, uint8_t value) {
    PortWriter writer = bus[port].writer;
    if (writer != nullptr) writer(port, value);
}

}  // namespace machine
