#include "machine/dos/key_check.h"

#include <cstdint>

#include "machine/bios/keyboard.h"
#include "machine/dos/process.h"

namespace machine {

namespace {

// DOS looks at the character only, so Ctrl-C from any key that gives character 3 counts.
constexpr uint8_t ctrl_c_char = 0x03;

}  // namespace

bool dos_key_check() {
    bool available = key_available();
    const bool broken = take_pending_break();
    if (broken || (available && uint8_t(peek_key()) == ctrl_c_char)) {
        if (!broken) read_key();
        console_write("^C\n");
        throw DosBreak{};
    }
    return available;
}

}  // namespace machine
