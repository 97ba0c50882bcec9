// Half-block pictures: the average colour under each half cell and the text that draws them.
#include <algorithm>
#include <cstdio>

#include "host/picture_fit.h"
#include "host/screen_picture.h"
#include "host/terminal_images.h"
#include "host/text_look.h"

namespace host {

namespace {

// The glyph's ink covers the upper half of a cell, so the text foreground colours that half and
// the background shows through below it. One character therefore draws two picture cells.
constexpr const char* upper_half_block = "\u2580";
// The levels of xterm's 6 x 6 x 6 colour cube (entries 16 to 231).
constexpr int cube_levels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
// ANSI colour numbers have red in bit 0 and blue in bit 2; the PC's the other way round.
constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int red(uint32_t rgb) {
    return int(rgb >> 16) & 0xFF;
}
int green(uint32_t rgb) {
    return int(rgb >> 8) & 0xFF;
}
int blue(uint32_t rgb) {
    return int(rgb) & 0xFF;
}
// The parts are not masked: each must be 0 to 255, or it spills into its neighbour.
uint32_t rgb_of(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Comparing with a strict less-than leaves a tie at the lower level: 115 is 20 away from both 95
// and 135 and gives index 1.
int nearest_cube_level(int level) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (std::abs(cube_levels[i] - level) < std::abs(cube_levels[best] - level)) best = i;
    }
    return best;
}

// The xterm palette entry nearest to a colour: from the cube or from the 24 greys.
int palette256_index(uint32_t rgb) {
    int r = nearest_cube_level(red(rgb)), g = nearest_cube_level(green(rgb)),
        b = nearest_cube_level(blue(rgb));
    uint32_t cube = rgb_of(cube_levels[r], cube_levels[g], cube_levels[b]);
    int average = (red(rgb) + green(rgb) + blue(rgb)) / 3;
    // Adding 5 before dividing rounds to the nearest of the levels 8, 18 ... 238: an average of
    // 100 gives step 9, level 98. The clamp catches the bright end, where 255 would give step 25.
    int grey_step = std::clamp((average - 8 + 5) / 10, 0, 23);
    int grey_level = 8 + grey_step * 10;
    uint32_t grey = rgb_of(grey_level, grey_level, grey_level);
    // On a tie the cube entry wins.
    if (colour_distance(rgb, grey) < colour_distance(rgb, cube)) return 232 + grey_step;
    return 16 + r * 36 + g * 6 + b;
}

// Reverses palette256_index and takes only its results, 16 to 255; a lower index would read before
// the cube table. For example 67 leaves 51, which is levels 1, 2 and 3.
uint32_t palette256_colour(int index) {
    if (index >= 232) {
        int level = 8 + (index - 232) * 10;
        return rgb_of(level, level, level);
    }
    int cube = index - 16;
    return rgb_of(cube_levels[cube / 36], cube_levels[cube / 6 % 6], cube_levels[cube % 6]);
}

// What the terminal shows for a colour.
uint32_t as_shown(uint32_t rgb, TerminalColours colours) {
    // Cells keep this reduced colour, not the picture's own, so colours that the terminal cannot
    // tell apart compare equal in block_update and cause no output.
    switch (colours) {
        case TerminalColours::direct:
            return rgb;
        case TerminalColours::palette256:
            return palette256_colour(palette256_index(rgb));
        case TerminalColours::sixteen:
            return pc_rgb[pc_colour_index(rgb, 16)];
        default:
            return pc_rgb[pc_colour_index(rgb, 8)];
    }
}

// The parameters of the SGR sequence that sets a colour; `base` 38 for the foreground, 48 for
// the background.
std::string colour_parameters(uint32_t rgb, int base, TerminalColours colours) {
    char text[32];
    switch (colours) {
        case TerminalColours::direct:
            std::snprintf(text, sizeof text, "%d;2;%d;%d;%d", base, red(rgb), green(rgb),
                          blue(rgb));
            break;
        case TerminalColours::palette256:
            std::snprintf(text, sizeof text, "%d;5;%d", base, palette256_index(rgb));
            break;
        default: {
            int pc = pc_colour_index(rgb, colours == TerminalColours::sixteen ? 16 : 8);
            // 30-37 and 40-47, bright ones 90-97 and 100-107.
            int first = (base == 38 ? 30 : 40) + (pc >= 8 ? 60 : 0);
            // The low three bits choose the hue and bit 3 has already moved `first` to the bright
            // range: PC colour 12 gives 90 + 1 = 91 as foreground and 101 as background.
            std::snprintf(text, sizeof text, "%d", first + pc_to_ansi[pc & 7]);
            break;
        }
    }
    return text;
}

// The mean colour of the picture's pixels in [x0, x1) x [y0, y1).
uint32_t mean_colour(const machine::DisplayedPicture& shown, int x0, int x1, int y0, int y1) {
    long sum_r = 0, sum_g = 0, sum_b = 0, count = 0;
    size_t given = shown.colour_numbers.size();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            size_t at = size_t(y) * shown.width_px + size_t(x);
            // The list of colour numbers may be shorter than the picture; pixels past its end
            // count as colour 0.
            const machine::Rgb& rgb = shown.colours[at < given ? shown.colour_numbers[at] : 0];
            sum_r += rgb.red;
            sum_g += rgb.green;
            sum_b += rgb.blue;
            ++count;
        }
    }
    if (count == 0) return 0;
    // Half the count is added so that the division rounds to nearest: a sum of 5 over 2 pixels
    // gives 3, not 2.
    return rgb_of(int((sum_r + count / 2) / count), int((sum_g + count / 2) / count),
                  int((sum_b + count / 2) / count));
}

// The picture pixels under part `index` of `parts` equal parts of `size` pixels: at least one.
void source_span(int index, int parts, int size, int& from, int& to) {
    // Needs `parts` and `size` above zero. When shrinking, spans join without gaps: 10 pixels in 3
    // parts give 0-3, 3-6 and 6-10. When enlarging, pixels repeat: part 1 of 5 over 2 pixels would
    // be empty, and becomes 0-1.
    from = int(long(index) * size / parts);
    to = std::max(from + 1, int(long(index + 1) * size / parts));
    to = std::min(to, size);
    from = std::min(from, to - 1);
}

}  // namespace

// Every cell starts as border; those under the fitted picture are then overwritten one half at a
// time. Colours are averaged first and reduced to the terminal's palette afterwards.
BlockScreen block_screen(const machine::DisplayedPicture& shown, int columns, int rows,
                         int cell_width, int cell_height, TerminalColours colours) {
    BlockScreen screen;
    screen.columns = std::max(0, columns);
    screen.rows = std::max(0, rows);
    uint32_t border = as_shown(rgb_value(shown.border), colours);
    screen.cells.assign(size_t(screen.columns) * size_t(screen.rows), BlockCell{border, border});
    if (cell_width <= 0 || cell_height <= 0 || shown.width_px == 0 || shown.height_px == 0)
        return screen;
    // Fitted in pixels of the terminal, then rounded to columns and half rows.
    Placement placement = fit_picture(screen.columns * cell_width, screen.rows * cell_height,
                                      shown.width_px, shown.height_px);
    // Rounds to the nearest column: with cells 8 wide, x = 11 gives 1 and x = 12 gives 2.
    auto to_column = [&](long x) { return int((x * 2 + cell_width) / (cell_width * 2)); };
    // The same rounding in units of half a cell height: with cells 16 high, y = 20 gives half row
    // 3.
    auto to_half_row = [&](long y) { return int((y * 4 + cell_height) / (cell_height * 2)); };
    // Both edges are rounded, not the size, so a very small picture may get no columns or half
    // rows. The loops then do not run and source_span is not called with zero parts.
    int left = to_column(placement.x), right = to_column(placement.x + placement.width);
    int top = to_half_row(placement.y), bottom = to_half_row(placement.y + placement.height);
    for (int half_row = top; half_row < bottom; ++half_row) {
        int y0 = 0, y1 = 0;
        source_span(half_row - top, bottom - top, shown.height_px, y0, y1);
        BlockCell* row = &screen.cells[size_t(half_row / 2) * size_t(screen.columns)];
        for (int column = left; column < right; ++column) {
            int x0 = 0, x1 = 0;
            source_span(column - left, right - left, shown.width_px, x0, x1);
            uint32_t colour = as_shown(mean_colour(shown, x0, x1, y0, y1), colours);
            (half_row % 2 == 0 ? row[column].top : row[column].bottom) = colour;
        }
    }
    return screen;
}

// Returns the text that turns `shown` into `wanted` and updates `shown` to match, so the caller
// has to send the whole text for the record to stay true. The text is empty when nothing needs
// drawing.
std::string block_update(const BlockScreen& wanted, BlockScreen& shown, TerminalColours colours,
                         bool last_cell_writable) {
    if (shown.columns != wanted.columns || shown.rows != wanted.rows ||
        shown.cells.size() != wanted.cells.size()) {
        // Emptying the cells after a change of size makes every cell count as new; the old ones
        // belong to other positions.
        shown = BlockScreen{wanted.columns, wanted.rows, {}};
    }
    bool all_new = shown.cells.empty();
    std::string out;
    int cursor_row = -1, cursor_column = -1;  // where the next character goes; -1 unknown
    bool colours_set = false;
    uint32_t foreground = 0, background = 0;
    for (int row = 0; row < wanted.rows; ++row) {
        for (int column = 0; column < wanted.columns; ++column) {
            size_t at = size_t(row) * size_t(wanted.columns) + size_t(column);
            const BlockCell& cell = wanted.cells[at];
            if (!all_new && shown.cells[at] == cell) continue;
            // Writing the bottom right corner can make a terminal scroll, which would shift the
            // whole picture.
            if (!last_cell_writable && row == wanted.rows - 1 && column == wanted.columns - 1)
                continue;
            // Terminal positions count from 1. Neighbouring changed cells need only one move,
            // because each character advances the cursor.
            if (row != cursor_row || column != cursor_column) {
                out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
            }
            std::string parameters;
            // The first cell drawn sets both colours, since what the terminal had before is
            // unknown; black would otherwise match the initial zeros and be left out.
            if (!colours_set || cell.top != foreground)
                parameters = colour_parameters(cell.top, 38, colours);
            if (!colours_set || cell.bottom != background) {
                if (!parameters.empty()) parameters += ';';
                parameters += colour_parameters(cell.bottom, 48, colours);
            }
            if (!parameters.empty()) out += "\x1b[" + parameters + "m";
            colours_set = true;
            foreground = cell.top;
            background = cell.bottom;
            out += upper_half_block;
            cursor_row = row;
            // At the right edge the cursor stays in the last column.
            cursor_column = column + 1 < wanted.columns ? column + 1 : -1;
        }
    }
    shown.cells = wanted.cells;
    // The reset keeps later text from taking on the last cell's colours.
    if (colours_set) out += "\x1b[0m";
    return out;
}

// The background stays in force after this text; the caller has to reset it.
std::string background_sequence(uint32_t rgb, TerminalColours colours) {
    return "\x1b[" + colour_parameters(rgb, 48, colours) + "m";
}

}  // namespace host
