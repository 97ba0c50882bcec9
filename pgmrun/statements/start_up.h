// Start-up: machine identification, speed calibration, working buffers and defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pgmrun {

// The command line, as --help and the start without a name show it.
inline constexpr const char* usage = "pgmrun [host options] NAME [SIZE]";

// What standard error says after "Not found": where the program NAME.PGM was looked for, or
// that the name was given with .PGM (and how `command`, "pgmrun" and its options, takes it).
std::string not_found_explanation(std::string_view name_argument, const std::string& file_name,
                                  std::string_view command = "pgmrun");

extern uint8_t machine_id;

void start_up();
// Entry point after argument handling: the whole of start-up; never returns.
[[noreturn]] void run_interpreter(int argc, char** argv);

// What the command line asks for (argv[0] is the interpreter's own name): the size of the
// program area, or a program text that a calling program hands over in memory.
struct CommandLine {
    bool in_memory = false;      // SEGMENT OFFSET LENGTH
    uint16_t paragraphs = 2048;  // program area
};
CommandLine read_command_line(int argc, char** argv);
// Sets main_program_area and program_capacity: a DOS block, else a paragraph-aligned piece of
// the near heap; false when neither can be had.
bool allocate_program_area(uint16_t paragraphs);

}  // namespace pgmrun
