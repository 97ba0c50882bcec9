// The DOS key check, where Ctrl-C and Ctrl-Break break the program.
#include "machine/dos/key_check.h"

#include "machine/bios/keyboard.h"
#include "machine/dos/process.h"

namespace machine {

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
