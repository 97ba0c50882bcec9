// The narrow seam between the machine and a host front-end.
#pragma once

#include <cstdint>
#include <string_view>

namespace machine {

// A front-end fills these in before the program starts. The machine never names a terminal or
// a window; front-ends never touch machine state except through push_key, the clock and the
// read-only views (text_view, memory).
struct HostLink {
    // Shows the displayed page now.
    void (*present)() = nullptr;
    // Collects input without blocking and pushes due keys into the ring; `found_nothing` tells
    // that the program's key check came up empty (the headless clock moves on a millisecond).
    void (*poll_input)(bool found_nothing) = nullptr;
    // Blocks until a key is pushed or clock_now_ms() >= deadline_ms (UINT64_MAX: no deadline).
    // Presents first. Must not return before one of the two has happened.
    void (*wait)(uint64_t deadline_ms, bool wake_on_key) = nullptr;
    // Restores the terminal and writes the requested dumps; called once, before the process ends.
    void (*shutdown)() = nullptr;
    // Hands the terminal to a child process and takes it back afterwards.
    void (*suspend)() = nullptr;
    void (*resume)() = nullptr;
    // The terminal a child reads its keys from while it has the terminal, when standard input
    // carries something else (a program text handed over); -1: the child keeps standard input.
    int child_input_fd = -1;
};

HostLink& host_link();

// Called while a program computes or writes; presents at most every 1/60 s of host time.
void note_activity();
// The DOS standard output: written at once while the front-end has not taken the screen,
// otherwise kept and written after the terminal is restored.
void console_write(std::string_view text);
void set_screen_taken(bool taken);
// A file that the host was asked to write (a dump, the sound) could not be written: a run that
// would end with status 0 ends with status 1 instead.
void note_output_failure();
// Ends the process: shutdown (dumps, terminal), then the kept console output, then exit.
[[noreturn]] void terminate(int exit_code);

}  // namespace machine
