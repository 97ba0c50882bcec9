// The running program as DOS keeps it: its standard output, and its end with an exit status.
#pragma once

#include <string_view>

namespace machine {

// The DOS standard output: written at once while the front-end has not taken the screen,
// otherwise kept and written after the terminal is restored.
void console_write(std::string_view text);
void set_screen_taken(bool taken);
// A file that the host was asked to write (a dump, the sound) could not be written: a run that
// would end with status 0 ends with status 1 instead.
void note_output_failure();
// Ends the program and the process with it, as its top level asks: shutdown (dumps, terminal),
// then the kept console output, then exit.
[[noreturn]] void terminate(int exit_code);

}  // namespace machine
