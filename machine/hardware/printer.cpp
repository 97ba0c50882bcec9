// The parallel port LPT1 and its printer, a host file that output is appended to.
#include "machine/hardware/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "machine/hardware/write_fully.h"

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
    int sink = -1;                      // kept open in append mode; every byte is written at once
    int failure_errno = 0;              // why the write that failed did (0: none failed)
    uint8_t data_latch = 0;             // port 378
    uint8_t control = control_default;  // port 37A
};

PrinterState state;

void close_sink() {
    if (state.sink >= 0) ::close(state.sink);
    state.sink = -1;
}

// A printer that cannot take a byte (a full disk, a pipe whose reader went away) is not ready
// from then on.
void note_failure() {
    state.failure_errno = errno != 0 ? errno : EIO;
}

}  // namespace

void set_printer_sink(const std::string& path) {
    close_sink();
    state.path = path;
    state.failure_errno = 0;
    if (!path.empty()) {
        state.sink = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }
}

uint8_t printer_status_byte() {
    return state.sink >= 0 && state.failure_errno == 0 ? ready : not_ready;
}

uint8_t printer_write(uint8_t byte) {
    if (printer_status_byte() != ready) return not_ready;
    if (!write_fully(state.sink, &byte, 1)) note_failure();
    return printer_status_byte();
}

int printer_failure_errno() {
    return state.failure_errno;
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
