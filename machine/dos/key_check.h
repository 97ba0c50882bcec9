// The DOS key check and its break.
#pragma once

namespace machine {

// A break at the DOS key check: DOS ends the program (status 0). It is thrown through the
// program to its top level, which ends the run; the machine itself goes on and can be booted
// again.
struct DosBreak {};

// DOS interrupt 21h function 0Bh: as key_available, but a Ctrl-C at the head of the ring (or a
// pending Ctrl-Break) is consumed, "^C" is written to standard output and DosBreak is thrown.
bool dos_key_check();

}  // namespace machine
