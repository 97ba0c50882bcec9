// Drawing what the adapter shows: text pages with the adapter's glyphs, graphics pictures in
// their colours.
#include "host/screen_picture.h"

#include <algorithm>

#include "host/text_look.h"
#include "machine/bios/fonts.h"
#include "machine/hardware/memory.h"

namespace host {

namespace {

// Turns what the adapter shows into 0x00RRGGBB pixels. draw_screen first asks the machine for a
// graphics picture and draws the text page when there is none. The text path reads each cell's
// character and attribute, settles its look, blink and cursor in a CellPaint, and paint_cell
// writes the pixels. Both paths set the size, border, blinking flag and every pixel afresh, so a
// caller can use one Picture again for the next frame.
constexpr int glyph_width = 8;

// Heights other than 8 and 14 read the 16-line font, so `line` must stay below the height passed
// in `lines`.
uint8_t glyph_row(uint8_t ch, int lines, int line) {
    switch (lines) {
        case 8:
            return machine::cp437_8x8[ch][line];
        case 14:
            return machine::cp437_8x14[ch][line];
        default:
            return machine::cp437_8x16[ch][line];
    }
}

// A cell at (x, y) of the picture: the glyph's set bits in the foreground, `cursor` lines (first
// and last, inclusive; first > last for none) and `underline` filled.
struct CellPaint {
    uint8_t ch = 0;
    TextLook look{};
    bool glyph_shown = true;
    int cursor_first = 1;
    int cursor_last = 0;
};

// Writes without bounds checks: the caller has sized the pixels so that the whole cell,
// glyph_width * scale_x across and `lines` down, lies inside.
void paint_cell(Picture& picture, int x, int y, int scale_x, int lines, const uint32_t colours[16],
                const CellPaint& cell) {
    uint32_t fg = colours[cell.look.fg];
    uint32_t bg = colours[cell.look.bg];
    for (int line = 0; line < lines; ++line) {
        // A character in the hidden half of its blink has no bits set and so shows as plain
        // background, its underline hidden with it. The cursor test below does not look at
        // glyph_shown, so the cursor is drawn over a hidden character as well.
        uint8_t bits = cell.glyph_shown ? glyph_row(cell.ch, lines, line) : 0;
        if (cell.glyph_shown && cell.look.underline && line == lines - 2) bits = 0xFF;
        if (line >= cell.cursor_first && line <= cell.cursor_last) bits = 0xFF;
        uint32_t* out = &picture.pixels[size_t(y + line) * size_t(picture.width) + size_t(x)];
        for (int column = 0; column < glyph_width; ++column) {
            // Bit 7 is the leftmost pixel, so column 0 tests 0x80 and column 7 tests 0x01.
            uint32_t colour = (bits & (0x80 >> column)) ? fg : bg;
            for (int i = 0; i < scale_x; ++i)
                *out++ = colour;
        }
    }
}

}  // namespace

uint32_t rgb_value(machine::Rgb colour) {
    return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
}

int glyph_lines(machine::Adapter adapter) {
    switch (adapter) {
        case machine::Adapter::cga:
            return 8;
        case machine::Adapter::mono:
        case machine::Adapter::ega:
            return 14;
        default:
            return 16;
    }
}

void draw_text_page(const machine::TextView& view, int lines, BlinkPhase phase, Picture& picture) {
    // Doubling makes 40 columns as wide as 80: 40 * 8 * 2 and 80 * 8 are both 640 pixels.
    int scale_x = view.columns <= 40 ? 2 : 1;
    picture.width = view.columns * glyph_width * scale_x;
    picture.height = view.rows * lines;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    picture.border = rgb_value(view.border);
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = rgb_value(view.colours[size_t(i)]);
    // The flag follows what can blink, not the present phase: a picture drawn with the cursor
    // hidden still says that it will change.
    picture.blinking = view.cursor_visible;
    // The cursor's lines count in the adapter's own cell height.
    int cursor_first = view.cursor_start * lines / view.cell_lines;
    int cursor_last = std::min(lines, (view.cursor_end + 1) * lines / view.cell_lines) - 1;
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            // The offset may run past 64 KiB; the casts to 16 bits wrap it to the segment's start,
            // as the text dumps do, so picture and dump show the same cells.
            uint32_t offset = view.start_offset + (uint32_t(row) * view.columns + column) * 2;
            CellPaint cell;
            cell.ch = machine::read_byte(view.segment, uint16_t(offset));
            uint8_t attr = machine::read_byte(view.segment, uint16_t(offset + 1));
            cell.look = text_look(attr, view.monochrome, view.blink);
            cell.glyph_shown = !cell.look.blink || phase.characters_shown;
            if (cell.look.blink) picture.blinking = true;
            bool cursor_here = view.cursor_visible && phase.cursor_shown &&
                               row == view.cursor_row && column == view.cursor_column;
            if (cursor_here) {
                cell.cursor_first = cursor_first;
                cell.cursor_last = cursor_last;
            }
            paint_cell(picture, column * glyph_width * scale_x, row * lines, scale_x, lines,
                       colours, cell);
        }
    }
}

void draw_graphics_picture(const machine::DisplayedPicture& shown, Picture& picture) {
    picture.width = shown.width_px;
    picture.height = shown.height_px;
    size_t count = size_t(picture.width) * size_t(picture.height);
    picture.pixels.resize(count);
    picture.border = rgb_value(shown.border);
    picture.blinking = false;
    // The colours are converted once here, so that the loop over the pixels is a plain lookup.
    uint32_t colour_of[256];
    for (size_t i = 0; i < 256; ++i)
        colour_of[i] = rgb_value(shown.colours[i]);
    // A short list of numbers reads as colour 0 past its end rather than past the vector's.
    size_t given = std::min(count, shown.colour_numbers.size());
    for (size_t i = 0; i < given; ++i)
        picture.pixels[i] = colour_of[shown.colour_numbers[i]];
    std::fill(picture.pixels.begin() + long(given), picture.pixels.end(), colour_of[0]);
}

void draw_screen(BlinkPhase phase, Picture& picture) {
    // Kept from one picture to the next, so that reading it allocates only when the mode changes.
    static machine::DisplayedPicture shown;
    // False means that there is no graphics picture to show. The blink phase matters only to the
    // text page.
    if (machine::read_displayed_picture(shown)) {
        draw_graphics_picture(shown, picture);
    } else {
        draw_text_page(machine::text_view(), glyph_lines(machine::video().adapter), phase, picture);
    }
}

}  // namespace host
