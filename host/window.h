// The window front-end's pieces: lifecycle (window.cpp), keys (window_keys.cpp) and the picture
// (window_render.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "machine/bios/video.h"

namespace host::window {

// Pixels 0x00RRGGBB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool blinking = false;  // the cursor or a character blinks: the picture changes on its own
};

// Where the blinking things are in their cycle.
struct BlinkPhase {
    bool characters_shown = true;  // blinking characters (attribute bit 7 with blinking on)
    bool cursor_shown = true;
};

// Scan lines of the adapter's text glyphs: 8 (CGA), 14 (EGA, monochrome) or 16 (VGA).
int glyph_lines(machine::Adapter adapter);
// The displayed text page with the glyphs of `lines` scan lines, 8 pixels a cell across (16 in
// 40-column modes, where each cell is doubled in width); in a graphics mode a line saying that
// the window cannot show it.
void draw_text_page(const machine::TextView& view, int lines, BlinkPhase phase, Picture& picture);

// Pushes the key word of a key press; true when the key had one, and then the text event SDL
// may send for the same press is not typed again.
bool key_pressed(const SDL_Keysym& key);
// Pushes the key words of typed text (UTF-8), as the characters' code page 437 codes.
void text_typed(const char* text);

}  // namespace host::window
