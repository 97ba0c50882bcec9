// LPT1: character output and the BIOS printer status, over a host sink.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

namespace printer_status {
constexpr uint8_t not_busy = 0x80;      // bit 7
constexpr uint8_t acknowledge = 0x40;   // bit 6
constexpr uint8_t out_of_paper = 0x20;  // bit 5
constexpr uint8_t selected = 0x10;      // bit 4
constexpr uint8_t io_error = 0x08;      // bit 3
constexpr uint8_t timeout = 0x01;       // bit 0
}  // namespace printer_status

// The sink is a host file that output is appended to; an empty path means no printer.
void set_printer_sink(const std::string& path);
uint8_t printer_status_byte();        // int 17h AH=02h: ready is 90h (not busy, selected)
uint8_t printer_write(uint8_t byte);  // int 17h AH=00h: returns the status after the write
// The errno of the write that made the printer fail, 0 while none has.
int printer_failure_errno();

// The parallel port's registers (378h data, 379h status, 37Ah control), for the port map.
uint8_t printer_data_read();
void printer_data_write(uint8_t value);
uint8_t printer_status_port_read();
uint8_t printer_control_read();
void printer_control_write(uint8_t value);  // raising the strobe (bit 0) prints the data byte

}  // namespace machine
