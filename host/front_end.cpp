#include "host/front_end.h"

#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/printer.h"

namespace host {

void start_front_end(const HostOptions& options) {
    machine::MachineConfig config;
    config.adapter = options.adapter;
    if (options.headless) {
        config.clock = machine::ClockSource::virtual_time;
        // The texts were checked when the options were read.
        parse_date_text(options.date_text, config.start_date);
        parse_clock_text(options.clock_text, config.start_ms_of_day);
    }
    machine::boot(config);
    machine::cpu_settings().instruction_limit = options.cpu_instruction_limit;
    machine::set_printer_sink(options.printer_file);
    if (options.headless) {
        install_headless(options);
    } else if (options.window) {
        install_window(options);
    } else {
        install_terminal(options);
    }
}

}  // namespace host
