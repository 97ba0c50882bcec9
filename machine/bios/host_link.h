// The narrow seam between the machine and a host front-end.
#pragma once

#include <cstdint>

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
// As note_activity, for a caller that comes only after much work: looks at the clock each time.
void note_long_activity();

}  // namespace machine
