// COM1 with nothing attached: the transmitter is always empty and no byte ever arrives.
#pragma once

#include <cstdint>

namespace machine {

uint8_t serial_receive_read();      // port 3F8: receive buffer
uint8_t serial_line_status_read();  // port 3FD: bit 0 data ready, bits 5-6 transmitter empty

}  // namespace machine
