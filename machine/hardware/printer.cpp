#include "machine/hardware/printer.h"

#include <cstdio>

namespace machine {

namespace {

namespace ps = printer_status;

constexpr uint8_t ready = ps::not_busy | ps::selected;
constexpr uint8_t not_ready = ps::io_error | ps::timeout;
// The status port shows bits 3 (error) and 6 (acknowledge) inverted against the BIOS status;
// bits 0-2 are not connected and read as 1.
constexpr uint8_t status_port_inverted = 0x48;
constexpr uint8_t status_port_unused = 0x07;
constexpr uint8_t control_strobe = 0x01;   // port 37A bit 0
constexpr uint8_t control_default = 0x0C;  // init released (bit 2), select in (bit 3)

struct PrinterState {
    std::string path;
    std::FILE* sink = nullptr;          // kept open in append mode; flushed after every byte
    bool failed = false;                // a write to the sink failed
    uint8_t data_latch = 0;             // port 378
    uint8_t control = control_default;  // port 37A
};

PrinterState state;

void close_sink() {
    if (state.sink != nullptr) std::fclose(state.sink);
    state.sink = nullptr;
}

}  // namespace

void set_printer_sink(const std::string& path) {
    close_sink();
    state.path = path;
    state.failed = false;
    if (!path.empty()) state.sink = std::fopen(path.c_str(), "ab");
}

uint8_t printer_status_byte() {
    return state.sink != nullptr && !state.failed ? ready : not_ready;
}

uint8_t printer_write(uint8_t byte) {
    if (printer_status_byte() != ready) return not_ready;
    if (std::fputc(byte, state.sink) == EOF || std::fflush(state.sink) != 0) state.failed = true;
    return printer_status_byte();
}

bool printer_flush() {
    if (state.sink == nullptr) return state.path.empty();
    if (std::fflush(state.sink) != 0) state.failed = true;
    return !state.failed;
}

uint8_t printer_data_read() {
    return state.data_latch;
}

void printer_data_write(uint8_t value) {
    state.data_latch = value;
}

uint8_t printer_status_port_read() {
    return uint8_t((printer_status_byte() ^ status_port_inverted) | status_port_unused);
}

uint8_t printer_control_read() {
    return state.control;
}

// The byte in the data latch goes to the printer when the strobe bit is raised.
void printer_control_write(uint8_t value) {
    bool strobe_raised = (value & control_strobe) != 0 && (state.control & control_strobe) == 0;
    state.control = value;
    if (strobe_raised) printer_write(state.data_latch);
}

}  // namespace machine
