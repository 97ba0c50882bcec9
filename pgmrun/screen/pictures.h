// Pictures: the whole screen saved to memory and restored, or saved to and loaded from a picture
// file. Errors are reported; what was on the screen stays when they happen.
//
// A picture file is the memory image of the CGA and text screen at B800:0000: the byte FDh, the
// segment B800h, the offset 0 and the length 4000h as little-endian words, the screen's bytes
// (2048 in modes 0 and 1, 4096 in modes 2 and 3, else 16384), the byte 1Ah and 120 bytes of
// padding, which makes the file a whole number of 128-byte records. The header is the same in
// every mode and is not read back.
#pragma once

#include <string>

namespace pgmrun {

// The screen's bytes of the mode (planes, the 256-colour screen or the CGA and text memory) and
// its text layout: colours, cursor, window and saved window. The memory is allocated on first use
// and kept; a restore before any save shows a blank screen and keeps the layout.
void save_screen_to_memory();
// Start-up: no memory copy yet (a fresh machine has no blocks for it).
void reset_screen_snapshot();
void restore_screen_from_memory();

void save_screen_to_file(const std::string& dos_name);
// A file too short for the mode's screen, or longer than any picture file, is refused.
void load_screen_from_file(const std::string& dos_name);

}  // namespace pgmrun
