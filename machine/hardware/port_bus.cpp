// The I/O port bus: a handler pair for each port, open bus for the others.
#include <array>
#include <cstddef>
#include <cstdlib>

#include "machine/hardware/ports.h"

namespace machine {

namespace {

constexpr uint8_t open_bus = 0xFF;

struct PortHandlers {
    uint16_t port = 0;
    PortReader reader = nullptr;
    PortWriter writer = nullptr;
};

// Only a few ports have a device, so the bus keeps a short list of them and a byte per port
// that points into it (0: nobody). Clearing touches just the ports that were registered, which
// keeps start-up from writing a handler table for all 65536 ports.
constexpr size_t max_devices = 255;
std::array<PortHandlers, max_devices> devices{};
size_t device_count = 0;
std::array<uint8_t, 0x10000> device_of_port{};

}  // namespace

void clear_ports() {
    for (size_t i = 0; i < device_count; ++i) {
        device_of_port[devices[i].port] = 0;
        devices[i] = PortHandlers{};
    }
    device_count = 0;
}

void register_port(uint16_t port, PortReader reader, PortWriter writer) {
    uint8_t slot = device_of_port[port];
    if (slot == 0) {
        if (device_count == max_devices) std::abort();
        devices[device_count] = PortHandlers{port, nullptr, nullptr};
        slot = uint8_t(++device_count);
        device_of_port[port] = slot;
    }
    devices[slot - 1].reader = reader;
    devices[slot - 1].writer = writer;
}

uint8_t port_in(uint16_t port) {
    uint8_t slot = device_of_port[port];
    PortReader reader = slot != 0 ? devices[slot - 1].reader : nullptr;
    return reader != nullptr ? reader(port) : open_bus;
}

void port_out(uint16_t port, uint8_t value) {
    uint8_t slot = device_of_port[port];
    PortWriter writer = slot != 0 ? devices[slot - 1].writer : nullptr;
    if (writer != nullptr) writer(port, value);
}

}  // namespace machine
