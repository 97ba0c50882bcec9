// The terminal's picture encoders: sixel images and half blocks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/terminal_images.h"

namespace {

using host::BlockCell;
using host::BlockScreen;
using host::TerminalColours;

// What a terminal draws from a sixel image: the size its raster attributes give, and each
// pixel's colour in percent (as 0xRRGGBB of percents), -1 where nothing was drawn.
struct SixelDrawing {
    int width = 0;
    int height = 0;
    // Row after row, width * height entries once the raster size has been read.
    std::vector<long> pixels;
    // How many different register numbers were defined; defining one again does not add to it.
    int registers = 0;
    // Set as the last step of draw_sixels, so every early return leaves it false.
    bool well_formed = false;
};

// Leaves `at` on the first character that is not a digit, so callers step over the separator
// themselves. With no digit there it returns 0 and does not move.
int read_number(const std::string& text, size_t& at) {
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + (text[at++] - '0');
    return value;
}

SixelDrawing draw_sixels(const std::string& text) {
    SixelDrawing drawing;
    // rfind with position 0 tests for a prefix. The text must also end with ESC and a backslash,
    // the string terminator.
    if (text.rfind("\x1bP0;1;0q\"1;1;", 0) != 0 || text.size() < 2 ||
        text.substr(text.size() - 2) != "\x1b\\")
        return drawing;
    // The prefix checked above is 13 characters long, so the width starts here.
    size_t at = 13;
    drawing.width = read_number(text, at);
    ++at;
    drawing.height = read_number(text, at);
    drawing.pixels.assign(size_t(drawing.width) * size_t(drawing.height), -1);
    std::map<int, long> colours;
    // `band` is the pixel row at the top of the current strip of six rows.
    int current = 0, x = 0, band = 0;
    while (at < text.size() - 2) {
        char c = text[at];
        if (c == '#') {
            ++at;
            int number = read_number(text, at);
            // A number followed by ';' defines a register, as in "#3;2;100;0;0"; a bare "#3"
            // selects it for the columns that follow. Defining one does not select it here.
            if (at < text.size() && text[at] == ';') {
                ++at;
                int parts[4] = {};
                for (int i = 0; i < 4; ++i) {
                    parts[i] = read_number(text, at);
                    if (i < 3) ++at;
                }
                // Colour system 2 is RGB in percent, the one form this reader takes.
                if (parts[0] != 2) return drawing;
                colours[number] = long(parts[1]) << 16 | long(parts[2]) << 8 | parts[3];
            } else {
                current = number;
            }
            continue;
        }
        int repeat = 1;
        // A count applies to the one sixel character after it: "!20~" draws twenty full columns.
        if (c == '!') {
            ++at;
            repeat = read_number(text, at);
            c = text[at];
        }
        ++at;
        // Goes back to the left edge of the same band, so that the next colour can be laid over
        // the columns already drawn.
        if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            band += 6;
        } else if (c >= '?' && c <= '~') {
            // Subtracting '?' leaves six bits with bit 0 at the top: '@' is 1 and sets the top
            // pixel, '~' is 63 and sets all six.
            for (int i = 0; i < repeat; ++i, ++x) {
                for (int bit = 0; bit < 6; ++bit) {
                    // A clear bit leaves the pixel as it was; otherwise each colour's pass would
                    // wipe out the passes before it.
                    if (((c - '?') & (1 << bit)) == 0) continue;
                    int y = band + bit;
                    // Drawing beyond the raster size counts as malformed. In a picture 13 rows
                    // high the third band starts at row 12, so just its top bit may be set.
                    if (x >= drawing.width || y >= drawing.height) return drawing;
                    // at() throws for a register that was never defined, which fails the test
                    // instead of drawing a made-up colour.
                    drawing.pixels[size_t(y) * size_t(drawing.width) + size_t(x)] =
                        colours.at(current);
                }
            }
        } else {
            return drawing;
        }
    }
    drawing.registers = int(colours.size());
    drawing.well_formed = true;
    return drawing;
}

// Rounds to the nearest percent as the encoder is expected to: 40 gives (4000 + 127) / 255 = 16,
// and 255 gives 100.
long in_percent(machine::Rgb rgb) {
    auto percent = [](int level) { return long((level * 100 + 127) / 255); };
    return percent(rgb.red) << 16 | percent(rgb.green) << 8 | percent(rgb.blue);
}

// Slanting stripes: row 0 starts 0 0 0 1 1 1 and row 1 starts with 1, so the colours mix within a
// band. The green part, 255 - i, differs for every entry, so no two numbers share a colour unless
// a test makes them.
host::IndexedPicture stripes(int width, int height, int colours) {
    host::IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.numbers.push_back(uint8_t((x / 3 + y) % colours));
    }
    for (int i = 0; i < 256; ++i)
        picture.colours[size_t(i)] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3)};
    return picture;
}

TEST(SixelImage, EveryPixelInItsColourAcrossBandsAndRuns) {
    // 13 rows: two full bands and a last one of one row; stripes three pixels wide and a run of
    // twenty equal columns at the right, which goes as a count.
    host::IndexedPicture picture = stripes(32, 13, 4);
    for (int y = 0; y < 13; ++y) {
        for (int x = 12; x < 32; ++x)
            picture.numbers[size_t(y) * 32 + size_t(x)] = 7;
    }
    std::string text = host::sixel_image(picture, 256);
    SixelDrawing drawing = draw_sixels(text);
    ASSERT_TRUE(drawing.well_formed) << text;
    ASSERT_EQ(drawing.width, 32);
    ASSERT_EQ(drawing.height, 13);
    // Colours 0 to 3 from the stripes and 7 from the run: registers go to colours in use, not to
    // all 256 entries.
    EXPECT_EQ(drawing.registers, 5);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t number = picture.numbers[size_t(y) * 32 + size_t(x)];
            ASSERT_EQ(drawing.pixels[size_t(y) * 32 + size_t(x)],
                      in_percent(picture.colours[number]))
                << x << "," << y;
        }
    }
    EXPECT_NE(text.find("!20"), std::string::npos) << text;
}

TEST(SixelImage, NumbersOfTheSameColourShareARegister) {
    host::IndexedPicture picture = stripes(12, 6, 4);
    // Numbers 0 to 3 all occur in the picture, but now stand for three different colours.
    picture.colours[3] = picture.colours[1];
    SixelDrawing drawing = draw_sixels(host::sixel_image(picture, 256));
    ASSERT_TRUE(drawing.well_formed);
    EXPECT_EQ(drawing.registers, 3);
}

TEST(SixelImage, MoreColoursThanRegistersShowAsTheNearestKeptOne) {
    host::IndexedPicture picture;
    picture.width = 8;
    picture.height = 1;
    // Black on most pixels, white on some, and a dark grey on one that has no register left.
    picture.numbers = {0, 0, 0, 0, 1, 1, 1, 2};
    picture.colours[0] = {0, 0, 0};
    picture.colours[1] = {255, 255, 255};
    picture.colours[2] = {40, 40, 40};
    SixelDrawing drawing = draw_sixels(host::sixel_image(picture, 2));
    ASSERT_TRUE(drawing.well_formed);
    EXPECT_EQ(drawing.registers, 2);
    // The grey is far closer to black than to white, so the last pixel comes out as 0 percent
    // throughout.
    EXPECT_EQ(drawing.pixels[7], 0);
    EXPECT_EQ(drawing.pixels[4], 100L << 16 | 100L << 8 | 100L);
}

TEST(SixelImage, ScaledPicturesTakeTheNumberUnderEachPixelsCentre) {
    machine::DisplayedPicture shown;
    shown.width_px = 4;
    shown.height_px = 2;
    shown.colour_numbers = {1, 2, 3, 4, 5, 6, 7, 8};
    host::IndexedPicture twice = host::scaled_picture(shown, 8, 4);
    EXPECT_EQ(twice.numbers,
              (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 4, 1, 1, 2, 2, 3, 3, 4, 4,
                                    5, 5, 6, 6, 7, 7, 8, 8, 5, 5, 6, 6, 7, 7, 8, 8}));
    // Halving puts the centres on pixel boundaries, where the later pixel is taken: target 0 has
    // its centre at 0.5 * 2 = 1, so column 1 of row 1, number 6; target 1 lands at column 3,
    // number 8.
    host::IndexedPicture half = host::scaled_picture(shown, 2, 1);
    EXPECT_EQ(half.numbers, (std::vector<uint8_t>{6, 8}));
}

// A 320 x 200 picture: red on the left half, blue on the right, a green border.
machine::DisplayedPicture halves() {
    machine::DisplayedPicture shown;
    shown.width_px = 320;
    shown.height_px = 200;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            shown.colour_numbers.push_back(x < 160 ? 1 : 2);
    }
    shown.colours[1] = {0xFF, 0x00, 0x00};
    shown.colours[2] = {0x00, 0x00, 0xFF};
    shown.border = {0x00, 0xFF, 0x00};
    return shown;
}

TEST(BlockImage, ThePictureAtFourByThreeInItsBorder) {
    // 20 x 10 cells of 1 x 2: 20 x 20 square pixels, the picture 20 x 15 of them from half row 2.
    BlockScreen screen = host::block_screen(halves(), 20, 10, 1, 2, TerminalColours::direct);
    ASSERT_EQ(screen.cells.size(), 200u);
    std::string drawn;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            const BlockCell& cell = screen.cells[size_t(row) * 20 + size_t(column)];
            // Any blended or unexpected colour becomes '?', so the comparison also proves that no
            // border or half is mixed into its neighbour.
            auto letter = [](uint32_t rgb) {
                return rgb == 0xFF0000 ? 'r' : rgb == 0x0000FF ? 'b' : rgb == 0x00FF00 ? 'g' : '?';
            };
            drawn += letter(cell.top);
            drawn += letter(cell.bottom);
        }
        drawn += '\n';
    }
    std::string picture_row = std::string(20, 'r') + std::string(20, 'b') + "\n";
    std::string want = std::string(40, 'g') + "\n";
    for (int row = 1; row < 8; ++row)
        want += picture_row;
    // The picture covers half rows 2 to 16. Cell row 8 holds half rows 16 and 17, so its top is
    // picture and its bottom border.
    want += "rgrgrgrgrgrgrgrgrgrgbgbgbgbgbgbgbgbgbgbg\n" + std::string(40, 'g') + "\n";
    EXPECT_EQ(drawn, want);
}

TEST(BlockImage, HalfBlocksAverageThePixelsTheyCoverInTheTerminalsColours) {
    machine::DisplayedPicture shown;
    shown.width_px = 2;
    shown.height_px = 2;
    // Each half block covers a row of two pixels: white and black, then two light reds.
    shown.colour_numbers = {1, 0, 2, 2};
    shown.colours[1] = {0xFF, 0xFF, 0xFF};
    shown.colours[2] = {0xFF, 0x60, 0x60};
    // White and black average to 127.5, which rounds up to 0x80. The other forms then take the
    // nearest colour they have: cube entry 203 is 16 + 5 * 36 + 1 * 6 + 1, that is FF5F5F. With
    // eight colours there is no bright red, and AA5500 is the closest to FF6060.
    const struct {
        TerminalColours colours;
        uint32_t top, bottom;
    } cases[] = {
        {TerminalColours::direct, 0x808080, 0xFF6060},
        {TerminalColours::palette256, 0x808080, 0xFF5F5F},  // grey 244, cube entry 203
        {TerminalColours::sixteen, 0xAAAAAA, 0xFF5555},
        {TerminalColours::eight, 0xAAAAAA, 0xAA5500},
    };
    for (const auto& c : cases) {
        // One cell of 4 x 3 pixels: the 4:3 picture fills it.
        BlockScreen screen = host::block_screen(shown, 1, 1, 4, 3, c.colours);
        ASSERT_EQ(screen.cells.size(), 1u);
        EXPECT_EQ(screen.cells[0].top, c.top) << int(c.colours);
        EXPECT_EQ(screen.cells[0].bottom, c.bottom) << int(c.colours);
    }
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(BlockImage, UpdatesSendOnlyWhatChangedInTheTerminalsColourForm) {
    // Empty at first, so the first update has to send every cell. block_update brings it up to
    // date with what was sent.
    BlockScreen shown;
    BlockScreen wanted = host::block_screen(halves(), 20, 10, 1, 2, TerminalColours::palette256);
    std::string first = host::block_update(wanted, shown, TerminalColours::palette256, true);
    EXPECT_EQ(count(first, "\u2580"), 200);
    // Rows are drawn from their first column; colours only when they change.
    EXPECT_EQ(count(first, "H"), 10);
    EXPECT_EQ(first.substr(0, 6), "\x1b[1;1H");
    // The half block's foreground is the top and its background the bottom, so a cell of one
    // colour names the same number twice.
    EXPECT_NE(first.find("\x1b[38;5;46;48;5;46m"), std::string::npos);    // green
    EXPECT_NE(first.find("\x1b[38;5;196;48;5;196m"), std::string::npos);  // red
    EXPECT_EQ(first.substr(first.size() - 4), "\x1b[0m");

    // Nothing is left to send, which shows that the call before recorded all 200 cells in `shown`.
    EXPECT_EQ(host::block_update(wanted, shown, TerminalColours::palette256, true), "");
    wanted.cells[3 * 20 + 5].top = 0x0000FF;
    // The last cell of the screen. The final argument decides whether it may be written: true
    // above, false in the next call.
    wanted.cells[9 * 20 + 19].top = 0x0000FF;
    // Row 3, column 5 becomes 4;6 because terminal positions count from 1. Blue on top is 34, and
    // the red bottom half that did not change is 41.
    std::string change = host::block_update(wanted, shown, TerminalColours::sixteen, false);
    // The bottom-right cell is left alone where writing it would scroll.
    EXPECT_EQ(change, "\x1b[4;6H\x1b[34;41m\u2580\x1b[0m");
}

}  // namespace
