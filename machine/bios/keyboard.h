// The BIOS keyboard ring, the break flag and the keyboard services.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/bios/bios_data.h"
#include "machine/hardware/memory.h"

namespace machine {

// A key word: scan code in the high byte, character in the low byte (0 for keys without one).
using KeyWord = uint16_t;
// Key words that several parts of the system name.
namespace key_word {
constexpr KeyWord enter = 0x1C0D;
constexpr KeyWord esc = 0x011B;
constexpr KeyWord tab = 0x0F09;
constexpr KeyWord backspace = 0x0E08;
constexpr KeyWord ctrl_c = 0x2E03;
constexpr KeyWord ctrl_h = 0x2308;
constexpr KeyWord ctrl_j = 0x240A;
}  // namespace key_word
// The character of Ctrl-C, which any key word with it counts as (DOS looks at the character).
constexpr uint8_t ctrl_c_char = 0x03;

void reset_keyboard();  // empty ring between 0040:001E and 0040:003E, pointers in the data area
bool push_key(KeyWord key);  // front-ends store typed keys at the tail; false when the ring is full
// head != tail, without asking the front-end. Inline, and read straight from memory, as every
// key check asks it more than once: the pointers lie side by side in the data area, which no
// video window covers.
inline bool ring_has_key() {
    static_assert(bios_data::keyboard_tail == bios_data::keyboard_head + 2);
    uint32_t pointers;
    std::memcpy(&pointers,
                memory().bytes.data() + linear(bios_data::segment, bios_data::keyboard_head),
                sizeof pointers);
    return uint16_t(pointers) != uint16_t(pointers >> 16);
}
bool ring_full();    // no room for another key: a front-end leaves further input unread
KeyWord peek_key();  // word at the head; 0 when the ring is empty

// BIOS interrupt 16h function 00h: waits (sleeping in the host) until a key is in the ring.
KeyWord read_key();
// BIOS interrupt 16h function 01h: lets the front-end deliver due keys, then tells whether one
// waits. Never blocks.
bool key_available();
// Moves the ring head back one word, so the key word last read is read again.
void unget_key();
// Ctrl-Break from the front-end: sets the BIOS break flag; the next DOS key check ends the run.
void signal_break();
// Takes a pending Ctrl-Break: true when there was one.
bool take_pending_break();
// For code that runs without asking DOS (machine code): takes a pending Ctrl-Break, or a Ctrl-C
// in the ring together with the keys typed before it; true when there was one.
bool take_break_request();

}  // namespace machine
