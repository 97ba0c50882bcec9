// What the video adapter shows, as pixels: the displayed text page drawn with the adapter's
// glyphs, or the displayed picture of a graphics mode in its colours. The window shows it and
// --png writes it, so that the two always agree.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/bios/video.h"
#include "machine/hardware/video_output.h"

namespace host {

// Pixels 0x00RRGGBB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t border = 0;    // the overscan colour around the picture
    bool blinking = false;  // the cursor or a character blinks: the picture changes on its own
};

// Where the blinking things are in their cycle.
struct BlinkPhase {
    bool characters_shown = true;  // blinking characters (attribute bit 7 with blinking on)
    bool cursor_shown = true;
};

uint32_t rgb_value(machine::Rgb colour);

// Scan lines of the adapter's text glyphs: 8 (CGA), 14 (EGA, monochrome) or 16 (VGA).
int glyph_lines(machine::Adapter adapter);
// The displayed text page with the glyphs of `lines` scan lines, 8 pixels a cell across (16 in
// 40-column modes, where each cell is doubled in width).
void draw_text_page(const machine::TextView& view, int lines, BlinkPhase phase, Picture& picture);
// A graphics mode's picture, each colour number in the colour it shows as.
void draw_graphics_picture(const machine::DisplayedPicture& shown, Picture& picture);
// What the adapter shows now: the picture of a graphics mode, or else the displayed text page.
void draw_screen(BlinkPhase phase, Picture& picture);

}  // namespace host
