// A long drawing stays in view and can be broken off: the screen is presented as while a program
// computes, and the DOS key check, where Ctrl-C ends the run as at every J:, comes at most once a
// millisecond of host time, first when the statement has run that long.
#include "machine/bios/host_link.h"
#include "machine/hardware/clock.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/keyboard.h"

namespace pgmrun {

namespace {

machine::HostInputPoll drawing_key_poll;

}  // namespace

void start_drawing_checks() {
    drawing_key_poll.last_poll_ns = machine::read_host_clock_ns(drawing_key_poll.throttle);
}

// A step of a drawing may take long (a fill, a clear), so when the key check is due the clock is
// also looked at for presenting.
void note_drawing_progress() {
    if (!machine::host_input_due(drawing_key_poll)) {
        machine::note_activity();
        return;
    }
    machine::note_long_activity();
    keyboard_poll();
}

}  // namespace pgmrun
