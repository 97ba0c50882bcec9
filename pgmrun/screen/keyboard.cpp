// The interpreter's key reading: the cursor shown, the translation table, the DOS key check.
#include <cstdio>

#include "machine/bios/keyboard.h"
#include "machine/dos/key_check.h"
#include "machine/dos/process.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/tick_wait.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

// Turns the BIOS's key words into one-byte codes. get_key does the reading and translating, and
// the cursorless, flushing and timed calls take their keys through it, so they share its table and
// its Ctrl-C echo. Polling and ungetting go straight to the machine layer.
uint16_t key_translation = 0;
bool keys_untranslated = false;

uint8_t get_key() {
    show_cursor();
    machine::KeyWord word = machine::read_key();
    uint8_t code = uint8_t(word);
    // No character in the low byte: the scan code with bit 7 set, so F1, word 3B00h, gives BBh.
    if (code == 0) code = uint8_t((word >> 8) | 0x80);
    show_cursor();
    // Translated before the Ctrl-C test, so the table decides which key counts as Ctrl-C.
    if (key_translation != 0 && !keys_untranslated)
        code = near_byte(uint16_t(key_translation + code));
    if (code == key_code::ctrl_c) {
        char text[8];
        std::snprintf(text, sizeof text, "%x,", unsigned{word});
        machine::console_write(text);
    }
    return code;
}

uint8_t get_key_no_cursor() {
    int16_t cursor_type = screen.cursor_type;
    screen.cursor_type = 0;
    uint8_t code = get_key();
    screen.cursor_type = cursor_type;
    return code;
}

bool keyboard_poll() {
    return machine::dos_key_check();
}

void flush_keys() {
    while (keyboard_poll())
        get_key();
}

uint8_t wait_key_timed(uint32_t deadline_ticks) {
    show_cursor();
    for (;;) {
        // Tested before the poll: once the deadline has passed, a waiting key stays unread.
        if (ticks_now() >= deadline_ticks) {
            show_cursor();
            return key_code::enter;
        }
        if (keyboard_poll()) {
            show_cursor();
            return get_key();
        }
        sleep_until_tick(deadline_ticks, true);
    }
}

void unget_key() {
    machine::unget_key();
}

}  // namespace pgmrun
