// Pieces shared by the front-ends, not seen by the programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"
#include "machine/bios/video.h"
#include "machine/hardware/clock.h"

namespace host {

bool parse_clock_text(std::string_view text, uint32_t& ms_of_day);
bool parse_date_text(std::string_view text, machine::Date& date);

void install_headless(const HostOptions& options);
void install_terminal(const HostOptions& options);
void install_window(const HostOptions& options);

// The displayed text page as --screen and --screen-attr write it.
std::string screen_text_dump(const machine::TextView& view);
std::string screen_attr_dump(const machine::TextView& view);
// A printer that failed during the run is named on stderr with the reason, and the run ends with
// a failure status.
void report_printer_failure(const HostOptions& options);
// The displayed graphics page as --pixels writes it.
std::string pixel_dump();
// Writes the dumps the options ask for (screen, attributes, pixels, the speaker's sound); a file
// that cannot be written is reported on stderr.
void write_screen_dumps(const HostOptions& options);

}  // namespace host
