// Starting the front-end that the host options ask for, and naming a printer that failed.
#include "host/front_end.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/cpu/cpu.h"
#include "machine/dos/process.h"
#include "machine/hardware/printer.h"
#include "machine/hardware/serial.h"
#include "machine/machine.h"

namespace host {

// The configuration must be complete before boot() takes it. The front-end is installed last, on a
// machine that is already running with its printer and serial port set up.
void start_front_end(const HostOptions& options) {
    machine::MachineConfig config;
    config.adapter = options.adapter;
    if (options.headless) {
        // Only a headless run uses the virtual clock; the date and clock texts have no effect on
        // the others.
        config.clock = machine::ClockSource::virtual_time;
        // The texts were checked when the options were read.
        parse_date_text(options.date_text, config.start_date);
        parse_clock_text(options.clock_text, config.start_ms_of_day);
    }
    machine::boot(config);
    machine::cpu_settings().instruction_limit = options.cpu_instruction_limit;
    // set_printer_sink's result is not used here, so failure is read from the status byte.
    // Clearing errno keeps an older error from being named as the reason.
    errno = 0;
    machine::set_printer_sink(options.printer_file);
    if (!options.printer_file.empty() &&
        (machine::printer_status_byte() & machine::printer_status::selected) == 0) {
        std::fprintf(
            stderr, "%s: %s: cannot open the printer file (%s); the printer is not ready\n",
            options.program_name.c_str(), options.printer_file.c_str(), std::strerror(errno));
    }
    // A serial file that cannot be opened is only reported; the start goes on, as it does for the
    // printer.
    if (!machine::set_serial_source(options.serial_file)) {
        std::fprintf(stderr, "%s: %s: cannot open the serial file (%s); nothing is received\n",
                     options.program_name.c_str(), options.serial_file.c_str(),
                     std::strerror(errno));
    }
    // Headless wins if a window was asked for as well.
    if (options.headless) {
        install_headless(options);
    } else if (options.window) {
        install_window(options);
    } else {
        install_terminal(options);
    }
}

void report_printer_failure(const HostOptions& options) {
    // Zero means that the printer never failed.
    const int failure = machine::printer_failure_errno();
    if (failure == 0) return;
    std::fprintf(stderr, "%s: %s: the printer failed (%s): it was not ready from then on\n",
                 options.program_name.c_str(), options.printer_file.c_str(),
                 std::strerror(failure));
    machine::note_output_failure();
}

}  // namespace host
