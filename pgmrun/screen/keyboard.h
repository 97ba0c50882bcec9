// The interpreter's keyboard: keys as one-byte codes, through the translation table of N:.
#pragma once

#include <cstdint>

namespace pgmrun {

// Codes of get_key: a key's character, or its scan code + 128 for a key without one.
namespace key_code {
constexpr uint8_t ctrl_c = 3;
constexpr uint8_t backspace = 8;
constexpr uint8_t enter = 13;
constexpr uint8_t escape = 27;
constexpr uint8_t f1 = 0x3B + 128;
constexpr uint8_t shift_f10 = 0x5D + 128;
}  // namespace key_code

// Near offset of a 256-byte translation table in the data segment, 0 for none (made by N:).
extern uint16_t key_translation;
// The x modifier of the statement running: keys come without the translation.
extern bool keys_untranslated;

// The translation table of N: with x, made on first use in the data segment.
enum class TranslationTable { no_room, kept, made };
TranslationTable open_key_translation();
void reset_key_translation();  // every code to itself
void translate_key(uint8_t from, uint8_t to);

uint8_t get_key();            // 1..255: the character, or scan code + 128 for keys without one
uint8_t get_key_no_cursor();  // as get_key, with cursor_type 0 during the wait
// The key typed before `deadline_ticks` (see ticks_now), or Enter when none came by then.
uint8_t wait_key_timed(uint32_t deadline_ticks);
bool keyboard_poll();  // DOS key check (Ctrl-C ends the run here)
void flush_keys();
void unget_key();

}  // namespace pgmrun
