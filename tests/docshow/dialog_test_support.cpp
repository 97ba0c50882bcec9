// The viewer's dialogs driven with scripted keys on a booted machine.
#include "dialog_test_support.h"

#include <cstring>

#include "docshow/document.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"
#include "machine/bios/host_link.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"
#include "tests/machine/boot_fixture.h"

namespace dialog_test {

namespace {

// Runs the viewer's dialogs without anyone at the keyboard. boot_viewer_machine installs feed_key
// as the machine's wait hook; from then on a wait is either given a key or ended by moving the
// virtual clock to its deadline. Row 25 is recorded at each wait that passes time, so that tests
// can look at a message afterwards. The queue and the record are globals that a boot empties, so
// keys must be queued after it.
std::deque<machine::KeyWord> pending;
std::vector<ShownRow> shown_messages;

void feed_key(uint64_t deadline_ms, bool wake_on_key) {
    // A delay only lets the time pass; a key is typed only for a wait that takes one.
    if (!wake_on_key || (pending.empty() && deadline_ms != UINT64_MAX)) {
        // Recorded before the clock moves, while the message is still on the screen.
        shown_messages.push_back({screen_text(1, 25, 80), screen_attrs(1, 25, 80)});
        machine::set_virtual_now_ms(deadline_ms);
        return;
    }
    // Only a wait for a key without a deadline gets here with an empty queue.
    if (pending.empty()) {
        machine::push_key(keys::esc);
        return;
    }
    machine::push_key(pending.front());
    pending.pop_front();
}

// Columns and rows count from 1, with two bytes a cell and 160 a row: column 7 of row 25 is at 24
// * 160 + 12 = 3852. The low byte is the character, the high byte the attribute.
uint16_t cell(int column, int row) {
    return machine::read_word(docshow::video_segment, uint16_t((row - 1) * 160 + (column - 1) * 2));
}

}  // namespace

// Sets the hook again as well, since a test may have replaced it.
void boot_viewer_machine(bool monochrome) {
    boot_with(monochrome ? machine::Adapter::mono : machine::Adapter::vga);
    machine::host_link().wait = feed_key;
    pending.clear();
    shown_messages.clear();
    docshow::detect_adapter();
}

void load_document(const std::string& text) {
    static docshow::DocumentBlock block;
    // The fill also covers the header fields, so the margin has to be set after it.
    std::memset(&block, ' ', sizeof block);
    block.left_margin = 0;
    // One more than the text's size, low byte first: "abc\r" is stored as 5, 0.
    const uint16_t stored = uint16_t(text.size() + 1);
    block.stored_length[0] = uint8_t(stored & 0xFF);
    block.stored_length[1] = uint8_t(stored >> 8);
    std::memcpy(block.doc_text, text.data(), text.size());
    docshow::build_line_index(block, false, false, docshow::document);
    // draw_page starts from these two, and body_start is known only once the line index is built.
    docshow::view.bottom_line = 0;
    docshow::view.draw_pos = docshow::document.body_start;
    docshow::draw_page();
}

void queue_keys(const std::vector<machine::KeyWord>& keys) {
    pending.insert(pending.end(), keys.begin(), keys.end());
}

size_t keys_left() {
    return pending.size();
}

std::vector<ShownRow> take_shown_messages() {
    std::vector<ShownRow> taken;
    taken.swap(shown_messages);
    return taken;
}

bool is_message(const ShownRow& row, const std::string& text) {
    const std::string cells = text + " ";
    // A row shorter than the message fails here too, so the loop stays within the recorded cells.
    if (row.text.compare(0, cells.size(), cells) != 0) return false;
    for (size_t i = 0; i < cells.size(); i++) {
        if (row.attrs[i] != 0xF0) return false;
    }
    return true;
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
