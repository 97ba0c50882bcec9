// The link to the front-end, and presenting the screen while a program computes.
#include "machine/bios/host_link.h"

#include <chrono>

#include "machine/bios/time_of_day.h"

namespace machine {

namespace {

using HostClock = std::chrono::steady_clock;
constexpr auto present_interval = std::chrono::microseconds(1000000 / 60);
// Reading the host clock costs more than the work between two calls; look only this often.
constexpr uint32_t calls_between_clock_checks = 256;

struct ActivityState {
    uint32_t calls = 0;
    HostClock::time_point last_present{};
};

HostLink link;
ActivityState activity;

}  // namespace

HostLink& host_link() {
    return link;
}

void note_activity() {
    if (++activity.calls < calls_between_clock_checks) return;
    note_long_activity();
}

void note_long_activity() {
    activity.calls = 0;
    // The tick count in the data area moves while a program computes, as the timer interrupt
    // moves it, for code that reads it there instead of asking the BIOS.
    clock_ticks();
    if (link.present == nullptr) return;
    auto now = HostClock::now();
    if (now - activity.last_present < present_interval) return;
    activity.last_present = now;
    link.present();
}

}  // namespace machine
