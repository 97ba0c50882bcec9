// The picture of a graphics mode in a terminal, encoded either as a sixel image or as cells of
// Unicode half blocks. Both take the adapter's picture and give the text to send.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/hardware/video_output.h"

namespace host {

// Colour numbers, already at the size the terminal shows them, and what each shows as.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> numbers;
    std::array<machine::Rgb, 256> colours{};
};

// Each pixel of the result takes the colour number of the picture pixel under its centre.
IndexedPicture scaled_picture(const machine::DisplayedPicture& shown, int width, int height);

// A sixel image (DCS ... ST) of the picture, its pixels one to one. A picture of more colours
// than the terminal's colour registers shows its most frequent colours, the others as the
// nearest of those.
std::string sixel_image(const IndexedPicture& picture, int colour_registers);

// The colours a terminal takes: 24-bit, the 256 of xterm's palette, or the 16 or 8 ANSI ones.
enum class TerminalColours { direct, palette256, sixteen, eight };

// One terminal cell: the upper half block, its top pixel in the foreground colour and its
// bottom pixel in the background colour; the colours as the terminal will show them.
struct BlockCell {
    uint32_t top = 0;  // 0xRRGGBB
    uint32_t bottom = 0;
    bool operator==(const BlockCell&) const = default;
};

struct BlockScreen {
    int columns = 0;
    int rows = 0;
    std::vector<BlockCell> cells;  // row by row
};

// The whole terminal: the picture at 4:3 in its middle, each half block the average colour of
// the picture pixels it covers, and the border colour around it. A cell is `cell_width` x
// `cell_height` pixels (or any two numbers of that ratio).
BlockScreen block_screen(const machine::DisplayedPicture& shown, int columns, int rows,
                         int cell_width, int cell_height, TerminalColours colours);

// The text that turns the terminal showing `shown` into `wanted`: cursor moves, colours and
// half blocks for the cells that differ, then the colours reset. `shown` becomes `wanted`; a
// `shown` of another size is drawn anew. Without `last_cell_writable` the bottom-right cell
// is left alone, as writing there scrolls a terminal that wraps at once.
std::string block_update(const BlockScreen& wanted, BlockScreen& shown, TerminalColours colours,
                         bool last_cell_writable);
// The SGR sequence that makes a colour the background, in the terminal's colour form.
std::string background_sequence(uint32_t rgb, TerminalColours colours);

}  // namespace host
