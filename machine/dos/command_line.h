// Running a command line, as DOS runs one through its command interpreter.
#pragma once

namespace machine {

// Runs `line` through the program that COMSPEC names when it is set, otherwise /bin/sh, with
// "-c" and the line, as a Unix shell expects; the front-end hands the terminal to it and takes
// it back afterwards.
void run_command_line(const char* line);

}  // namespace machine
