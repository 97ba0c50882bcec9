// COM1: an 8250-style UART whose receiver is fed from a host file; the transmitter is always
// empty and what is sent goes nowhere.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

constexpr uint16_t com1_receive_port = 0x3F8;
constexpr uint16_t com1_line_status_port = 0x3FD;

namespace line_status {
constexpr uint8_t data_ready = 0x01;         // bit 0: a received byte waits in the buffer
constexpr uint8_t holding_empty = 0x20;      // bit 5: transmitter holding register empty
constexpr uint8_t transmitter_empty = 0x40;  // bit 6: transmitter shift register empty
}  // namespace line_status

// The receiver takes the bytes of the host file at `path`, one at a time, in order; an empty path
// means nothing is attached and nothing is ever received. A file that cannot be opened gives false
// (and nothing attached). Reading never blocks: a pipe or terminal that has nothing to give yet
// leaves data ready clear.
bool set_serial_source(const std::string& path);

uint8_t serial_receive_read();      // port 3F8: receive buffer; takes the byte that waits
uint8_t serial_line_status_read();  // port 3FD: line status

}  // namespace machine
