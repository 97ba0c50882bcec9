// The program's standard output, kept while the front-end owns the terminal, and its end.
#include "machine/dos/process.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "machine/bios/host_link.h"

namespace machine {

namespace {

struct ConsoleState {
    bool screen_taken = false;
    std::string kept;  // standard output written while the front-end owned the terminal
};

ConsoleState console;
bool output_failed = false;

void write_kept_output() {
    if (console.kept.empty()) return;
    std::fwrite(console.kept.data(), 1, console.kept.size(), stdout);
    std::fflush(stdout);
    console.kept.clear();
}

}  // namespace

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
    HostLink& link = host_link();
    if (link.shutdown != nullptr) std::exchange(link.shutdown, nullptr)();
    console.screen_taken = false;
    write_kept_output();
    std::exit(exit_code == 0 && output_failed ? 1 : exit_code);
}

}  // namespace machine
