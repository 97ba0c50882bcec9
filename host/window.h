// The window front-end's pieces: lifecycle and the picture (window.cpp) and keys
// (window_keys.cpp).
#pragma once

#include <SDL.h>

namespace host::window {

// Pushes the key word of a key press; true when the key had one, and then the text event SDL
// may send for the same press is not typed again.
bool key_pressed(const SDL_Keysym& key);
// Pushes the key words of typed text (UTF-8), as the characters' code page 437 codes.
void text_typed(const char* text);

}  // namespace host::window
