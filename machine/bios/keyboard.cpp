// The BIOS keyboard ring in the data area, its services and the break flag.
#include "machine/bios/keyboard.h"

#include <cstdint>

#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/time_of_day.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

namespace bd = bios_data;

constexpr uint8_t break_bit = 0x80;

struct KeyboardState {
    bool break_pending = false;  // Ctrl-Break seen, not yet acted on by a DOS key check
};

KeyboardState state;

uint16_t data_word(uint16_t offset) {
    return read_word(bd::segment, offset);
}
void set_data_word(uint16_t offset, uint16_t value) {
    write_word(bd::segment, offset, value);
}

// The ring's bounds come from the data area, so a program that moves the buffer is followed.
uint16_t advance(uint16_t pointer) {
    pointer = uint16_t(pointer + 2);
    return pointer == data_word(bd::keyboard_ring_end_ptr) ? data_word(bd::keyboard_ring_start_ptr)
                                                           : pointer;
}

KeyWord take_key() {
    uint16_t head = data_word(bd::keyboard_head);
    KeyWord key = data_word(head);
    set_data_word(bd::keyboard_head, advance(head));
    return key;
}

}  // namespace

void reset_keyboard() {
    state = KeyboardState{};
    set_data_word(bd::keyboard_ring_start_ptr, bd::keyboard_ring);
    set_data_word(bd::keyboard_ring_end_ptr, bd::keyboard_ring_end);
    set_data_word(bd::keyboard_head, bd::keyboard_ring);
    set_data_word(bd::keyboard_tail, bd::keyboard_ring);
    fill_far(bd::segment, bd::keyboard_ring, 0, bd::keyboard_ring_end - bd::keyboard_ring);
    write_byte(bd::segment, bd::keyboard_flags, 0);
}

// One slot always stays empty, so that a full ring is told apart from an empty one.
bool push_key(KeyWord key) {
    if (ring_full()) return false;
    uint16_t tail = data_word(bd::keyboard_tail);
    set_data_word(tail, key);
    set_data_word(bd::keyboard_tail, advance(tail));
    return true;
}

bool ring_full() {
    return advance(data_word(bd::keyboard_tail)) == data_word(bd::keyboard_head);
}

KeyWord peek_key() {
    return ring_has_key() ? data_word(data_word(bd::keyboard_head)) : 0;
}

KeyWord read_key() {
    HostLink& link = host_link();
    // Without a front-end nothing can ever fill the ring: an empty ring then reads as 0.
    while (!ring_has_key() && link.wait != nullptr)
        link.wait(UINT64_MAX, true);
    return ring_has_key() ? take_key() : 0;
}

bool key_available() {
    note_activity();
    HostLink& link = host_link();
    if (link.poll_input != nullptr) link.poll_input(!ring_has_key());
    // A program that polls the keyboard may also watch the tick count in the data area, which
    // the PC's timer interrupt keeps moving.
    keep_tick_count();
    return ring_has_key();
}

void unget_key() {
    uint16_t head = data_word(bd::keyboard_head);
    if (head == data_word(bd::keyboard_ring_start_ptr)) head = data_word(bd::keyboard_ring_end_ptr);
    set_data_word(bd::keyboard_head, uint16_t(head - 2));
}

bool take_pending_break() {
    const bool pending = state.break_pending;
    state.break_pending = false;
    return pending;
}

bool take_break_request() {
    if (state.break_pending) {
        state.break_pending = false;
        return true;
    }
    // Pointers that a program has spoiled must not keep the search going round for ever.
    uint16_t at = data_word(bd::keyboard_head);
    for (int steps = 0; at != data_word(bd::keyboard_tail) && steps < 0x8000;
         at = advance(at), ++steps) {
        if (uint8_t(data_word(at)) == ctrl_c_char) {
            set_data_word(bd::keyboard_head, advance(at));
            return true;
        }
    }
    return false;
}

void signal_break() {
    state.break_pending = true;
    write_byte(bd::segment, bd::break_flag,
               uint8_t(read_byte(bd::segment, bd::break_flag) | break_bit));
}

}  // namespace machine
