// Host front-ends: terminal (ncursesw) and headless (scripted keys, virtual clock, dumps).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"

namespace host {

// How the terminal shows the picture of a graphics mode (--graphics).
enum class TerminalGraphics {
    ask,     // sixels when the terminal says it draws them, else half blocks
    sixel,   // sixel images
    blocks,  // Unicode half blocks in colour
};

struct HostOptions {
    bool headless = false;
    bool window = false;           // --window: an SDL window instead of the terminal
    bool wide_40_columns = false;  // --wide-40: a 40-column cell takes two terminal columns
    std::string program_name;      // the program's name, for the window's title
    std::string keys;              // --keys TEXT
    std::string keys_file;         // --keys-file FILE
    std::string screen_file;       // --screen FILE
    std::string screen_attr_file;  // --screen-attr FILE
    std::string pixels_file;       // --pixels FILE
    std::string printer_file;      // --printer FILE
    std::string serial_file;       // --serial FILE: what COM1 receives
    std::string wav_file;          // --wav FILE
    std::string png_file;          // --png FILE: at the end, what the adapter shows
    bool sound = true;             // --no-sound: the speaker is not played on the host
    TerminalGraphics graphics = TerminalGraphics::ask;  // --graphics sixel|blocks
    machine::Adapter adapter = machine::Adapter::vga;
    uint64_t cpu_instruction_limit = 50'000'000;  // --cpu-limit N: a machine-code call's budget
    std::string clock_text = "09:00:00";   // --clock HH:MM:SS, start of the virtual clock
    std::string date_text = "1991-03-04";  // --date YYYY-MM-DD
    std::vector<std::string> flags;        // program-specific flags that were given
    // The values of the program-specific flags that take one, with the flag's name.
    std::vector<std::pair<std::string, std::string>> flag_values;
};

// A program-specific flag that the host parser accepts and removes (for example --plain).
struct ProgramFlag {
    const char* name;
    const char* help;
    const char* value = nullptr;  // placeholder shown in --help for a flag that takes a value
};

// What a program does on the virtual PC beyond showing the 80-column text mode, reading keys,
// printing and sounding the speaker; the host options that only matter for one of these are
// offered only to a program that does it.
struct ProgramNeeds {
    bool video_modes = false;   // graphics and 40 columns: --graphics, --pixels, --wide-40
    bool machine_code = false;  // runs machine code: --cpu-limit
    bool serial_port = false;   // reads COM1: --serial
    bool clock = false;         // reads the time of day or the date: --clock, --date
};

struct ProgramInfo {
    const char* name;         // "pgmrun"
    const char* usage;        // "pgmrun [host options] NAME [SIZE]"
    const char* description;  // one paragraph for --help
    std::vector<ProgramFlag> flags;
    ProgramNeeds needs;
};

// Removes the host options from the command line and returns the program's own arguments
// (without argv[0]). --help and --version print and exit 0; a bad option, or a host option that
// the program's needs leave out, prints a message to standard error and exits 2.
std::vector<std::string> parse_host_options(int argc, char** argv, const ProgramInfo& info,
                                            HostOptions& options);
bool has_flag(const HostOptions& options, const char* name);
// The value given to a program-specific flag that takes one; empty when the flag was not given.
std::string flag_value(const HostOptions& options, const char* name);

// Boots the machine with the options' adapter and clock and installs the chosen front-end's
// HostLink. The terminal is taken over only when the program first presents or waits.
void start_front_end(const HostOptions& options);

}  // namespace host
