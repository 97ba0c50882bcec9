// The headless front-end: keys from a script, a virtual clock, and the dumps at the end.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/front_end.h"
#include "host/key_script.h"
#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/dos/process.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/printer.h"

namespace host {

namespace {

struct HeadlessState {
    HostOptions options;
    std::vector<ScriptedKey> keys;
    size_t next = 0;  // index of the next key to type
    // The key typed last, until the program has read it from the ring: its ring slot.
    bool previous_in_ring = false;
    uint16_t previous_slot = 0;
    uint64_t last_taken_ms = 0;  // virtual time the program read the previous key
    bool shut_down = false;
};

HeadlessState headless;

uint16_t ring_pointer(uint16_t offset) {
    return machine::read_word(machine::bios_data::segment, offset);
}

bool slot_in_ring(uint16_t slot) {
    uint16_t head = ring_pointer(machine::bios_data::keyboard_head);
    uint16_t tail = ring_pointer(machine::bios_data::keyboard_tail);
    return head <= tail ? slot >= head && slot < tail : slot >= head || slot < tail;
}

// The clock moves only inside the front-end's calls, so a key the program read since the
// previous call was read at the time the clock shows now.
void note_taken_key() {
    if (!headless.previous_in_ring || slot_in_ring(headless.previous_slot)) return;
    headless.previous_in_ring = false;
    headless.last_taken_ms = machine::clock_now_ms();
}

bool have_key() {
    return headless.next < headless.keys.size();
}
const ScriptedKey& next_key() {
    return headless.keys[headless.next];
}
// A key after {wait N} comes N ms after the previous one was taken; not before that.
uint64_t due_ms(const ScriptedKey& key) {
    return headless.previous_in_ring ? UINT64_MAX : headless.last_taken_ms + key.delay_ms;
}

bool type_next_key() {
    if (next_key().ctrl_break) {
        // A break goes to the BIOS at once and leaves nothing in the ring for the program to read.
        machine::signal_break();
        headless.previous_in_ring = false;
        headless.last_taken_ms = machine::clock_now_ms();
        ++headless.next;
        return true;
    }
    uint16_t slot = ring_pointer(machine::bios_data::keyboard_tail);
    if (!machine::push_key(next_key().key)) return false;
    headless.previous_in_ring = true;
    headless.previous_slot = slot;
    ++headless.next;
    return true;
}

// A key after a {wait N} arrives on its own once its time has come, as typing would.
void type_due_key() {
    if (have_key() && next_key().timed && due_ms(next_key()) <= machine::clock_now_ms()) {
        type_next_key();
    }
}

void headless_shutdown() {
    if (headless.shut_down) return;
    headless.shut_down = true;
    write_screen_dumps(headless.options);
    report_printer_failure(headless.options);
}

[[noreturn]] void script_exhausted() {
    std::fputs("key script exhausted\n", stderr);
    machine::terminate(0);
}

void headless_present() {}

void headless_poll(bool found_nothing) {
    note_taken_key();
    type_due_key();
    if (found_nothing && !machine::ring_has_key()) machine::advance_virtual_ms(1);
}

void headless_wait(uint64_t deadline_ms, bool wake_on_key) {
    note_taken_key();
    for (;;) {
        type_due_key();
        if (wake_on_key && machine::ring_has_key()) return;
        uint64_t now = machine::clock_now_ms();
        if (now >= deadline_ms) return;
        if (have_key() && next_key().timed) {
            uint64_t due = due_ms(next_key());
            if (due > now && due <= deadline_ms) {
                machine::set_virtual_now_ms(due);
                continue;
            }
        } else if (have_key() && wake_on_key) {
            type_next_key();
            return;
        }
        // Nothing will ever come: a wait without an end is where the script runs out.
        if (deadline_ms == UINT64_MAX) script_exhausted();
        machine::set_virtual_now_ms(deadline_ms);
        return;
    }
}

void headless_nothing() {}

// A folder opens but reads nothing: the read error says so.
bool read_text_file(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool ok = std::ferror(file) == 0;
    int saved = errno;
    std::fclose(file);
    errno = saved;
    return ok;
}

}  // namespace

void install_headless(const HostOptions& options) {
    std::string script;
    if (!options.keys_file.empty() && !read_text_file(options.keys_file, script)) {
        std::fprintf(stderr, "%s: %s: cannot read the key script (%s)\n",
                     options.program_name.c_str(), options.keys_file.c_str(), std::strerror(errno));
        std::exit(2);
    }
    script += options.keys;
    std::string error;
    std::optional<std::vector<ScriptedKey>> keys = parse_key_script(script, error);
    if (!keys) {
        std::fprintf(stderr, "%s: %s\n", options.program_name.c_str(), error.c_str());
        std::exit(2);
    }
    headless = HeadlessState{};
    headless.options = options;
    headless.keys = std::move(*keys);
    headless.last_taken_ms = machine::clock_now_ms();

    machine::HostLink& link = machine::host_link();
    link.present = headless_present;
    link.poll_input = headless_poll;
    link.wait = headless_wait;
    link.shutdown = headless_shutdown;
    link.suspend = headless_nothing;
    link.resume = headless_nothing;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // A program that leaves through exit() rather than terminate() still gets its dumps.
        std::atexit([] {
            if (machine::host_link().shutdown == headless_shutdown) headless_shutdown();
        });
    }
}

}  // namespace host
