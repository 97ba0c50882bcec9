// pgmrun --check: a program read without running it, for what the statement loop would refuse
// or never find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pgmrun {

struct ProgramFault {
    uint32_t line_number = 0;  // as an editor counts the lines of the file, from 1
    std::string line;          // the line's text, as its bytes stand in the file
    std::string message;
};

// The faults of a program text, in the order of its lines. A U: whose label no line defines is
// a fault only when no program file of that name is found (in the current directory or along
// PIPATH), as the interpreter would then enter that file.
std::vector<ProgramFault> check_program_text(const std::vector<uint8_t>& text);

// Checks each program NAME.PGM and writes its faults, each with the file, the line number and
// the line's text, on standard output; the exit status: 0 when none has any, 1 otherwise (or
// when a program cannot be read), 2 when no name is given.
int check_programs(const std::vector<std::string>& names);

}  // namespace pgmrun
