#include "machine/bios/host_link.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/bios/time_of_day.h"

namespace machine {

namespace {

using HostClock = std::chrono::steady_clock;
constexpr auto present_interval = std::chrono::microseconds(1000000 / 60);
// Reading the host clock costs more than the work between two calls; look only this often.
constexpr uint32_t calls_between_clock_checks = 256;

struct ConsoleState {
    bool screen_taken = false;
    std::string kept;  // standard output written while the front-end owned the terminal
};

struct ActivityState {
    uint32_t calls = 0;
    HostClock::time_point last_present{};
};

HostLink link;
ConsoleState console;
ActivityState activity;
bool shutting_down = false;
bool output_failed = false;

void write_kept_output() {
    if (console.kept.empty()) return;
    std::fwrite(console.kept.data(), 1, console.kept.size(), stdout);
    std::fflush(stdout);
    console.kept.clear();
}

}  // namespace

HostLink& host_link() {
    return link;
}

void note_activity() {
    if (++activity.calls < calls_between_clock_checks) return;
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

void console_write(std::string_view text) {
    if (console.screen_taken) {
        console.kept.append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void set_screen_taken(bool taken) {
    console.screen_taken = taken;
    if (!taken) write_kept_output();
}

void note_output_failure() {
    output_failed = true;
}

void terminate(int exit_code) {
    // A shutdown routine that ends up here again must not run itself twice.
    if (!shutting_down) {
        shutting_down = true;
        if (link.shutdown != nullptr) link.shutdown();
    }
    console.screen_taken = false;
    write_kept_output();
    std::exit(exit_code == 0 && output_failed ? 1 : exit_code);
}

}  // namespace machine
