// The DOS key check and its break.
#pragma once

namespace machine {

// DOS interrupt 21h function 0Bh: as key_available, but a Ctrl-C at the head of the ring (or a
// pending Ctrl-Break) is consumed and ends the process the DOS way, through terminate().
bool dos_key_check();

}  // namespace machine
