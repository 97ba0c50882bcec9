#include "machine/hardware/serial.h"

namespace machine {

namespace {
constexpr uint8_t transmitter_empty = 0x60;  // line status bits 5 and 6
}

uint8_t serial_receive_read() {
    return 0;
}

uint8_t serial_line_status_read() {
    return transmitter_empty;
}

}  // namespace machine
