#include "dialog_test_support.h"

#include "docshow/pc/screen_primitives.h"
#include "machine/clock.h"
#include "machine/host_link.h"
#include "machine/machine.h"
#include "machine/memory.h"

namespace dialog_test {

namespace {

std::deque<machine::KeyWord> pending;

void feed_key(uint64_t deadline_ms, bool wake_on_key) {
    // A delay only lets the time pass; a key is typed only for a wait that takes one.
    if (!wake_on_key || (pending.empty() && deadline_ms != UINT64_MAX)) {
        machine::set_virtual_now_ms(deadline_ms);
        return;
    }
    if (pending.empty()) {
        machine::push_key(keys::esc);
        return;
    }
    machine::push_key(pending.front());
    pending.pop_front();
}

uint16_t cell(int column, int row) {
    return machine::read_word(docshow::video_segment, uint16_t((row - 1) * 160 + (column - 1) * 2));
}

}  // namespace

void boot_viewer_machine(bool monochrome) {
    machine::MachineConfig config;
    config.adapter = monochrome ? machine::Adapter::mono : machine::Adapter::vga;
    config.clock = machine::ClockSource::virtual_time;
    machine::boot(config);
    machine::host_link() = machine::HostLink{};
    machine::host_link().wait = feed_key;
    pending.clear();
    docshow::detect_adapter();
}

void queue_keys(const std::vector<machine::KeyWord>& keys) {
    pending.insert(pending.end(), keys.begin(), keys.end());
}

void queue_text(const std::string& text) {
    for (char c : text)
        pending.push_back(machine::KeyWord(uint8_t(c)));
}

size_t keys_left() {
    return pending.size();
}

std::string screen_text(int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += char(cell(column + i, row) & 0xFF);
    return text;
}

std::vector<uint8_t> screen_attrs(int column, int row, int count) {
    std::vector<uint8_t> attrs;
    for (int i = 0; i < count; i++)
        attrs.push_back(uint8_t(cell(column + i, row) >> 8));
    return attrs;
}

}  // namespace dialog_test
