// What the adapter shows as pixels: text pages, graphics pictures and their PNG files.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/png_picture.h"
#include "host/screen_picture.h"
#include "host/text_look.h"
#include "machine/bios/fonts.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"

namespace {

using host::BlinkPhase;
using host::Picture;

// Headless, so no terminal or window is needed. The text tests call this first, because put_cell
// and draw work on whatever machine is running at that moment.
void boot(machine::Adapter adapter) {
    host::HostOptions options;
    options.headless = true;
    options.adapter = adapter;
    host::start_front_end(options);
}

// Writes straight into video memory, so the cursor stays where it is. A cell takes two bytes,
// character first and attribute after it: row 2, column 3 of an 80-column page lies (2 * 80 + 3) *
// 2 = 326 bytes past start_offset.
void put_cell(int row, int column, uint8_t ch, uint8_t attr) {
    const machine::TextView view = machine::text_view();
    uint16_t offset = uint16_t(view.start_offset + (row * view.columns + column) * 2);
    machine::write_byte(view.segment, offset, ch);
    machine::write_byte(view.segment, uint16_t(offset + 1), attr);
}

// Renders afresh from the machine's present state, so a test can change memory, palette or cursor
// between two calls and compare the pictures. The glyph height follows the adapter given to boot.
Picture draw(BlinkPhase phase = {}) {
    Picture picture;
    host::draw_text_page(machine::text_view(), host::glyph_lines(machine::video().adapter), phase,
                         picture);
    return picture;
}

// Pixels are stored row after row without padding. There is no range check, so x and y must lie
// inside the picture.
uint32_t pixel(const Picture& picture, int x, int y) {
    return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
}

// One line of a cell as a string of 'f' (foreground) and 'b' (background), `width` pixels.
std::string cell_line(const Picture& picture, int x, int y, int width, uint8_t attr) {
    // The low four bits pick the foreground. A 'b' in the result means no more than "not this
    // colour", so tests that care about the background's own colour compare a pixel directly.
    uint32_t fg = host::pc_rgb[attr & 0x0F];
    std::string line;
    for (int i = 0; i < width; ++i)
        line += pixel(picture, x + i, y) == fg ? 'f' : 'b';
    return line;
}

// Builds the expected counterpart of cell_line from a font byte. Bit 7 is the leftmost dot: 0xC0
// with a repeat of 1 gives "ffbbbbbb".
std::string glyph_line(uint8_t bits, int repeat) {
    std::string line;
    for (int i = 0; i < 8; ++i)
        line += std::string(size_t(repeat), (bits & (0x80 >> i)) ? 'f' : 'b');
    return line;
}

TEST(TextPicture, GlyphsInTheirColoursAtTheAdaptersSize) {
    const struct {
        machine::Adapter adapter;
        int width, height, lines;
        const uint8_t* glyph_a;
        uint8_t attr;
    } cases[] = {
        {machine::Adapter::vga, 640, 400, 16, machine::cp437_8x16['A'], 0x1E},
        {machine::Adapter::ega, 640, 350, 14, machine::cp437_8x14['A'], 0x1E},
        {machine::Adapter::cga, 640, 200, 8, machine::cp437_8x8['A'], 0x1E},
        {machine::Adapter::mono, 640, 350, 14, machine::cp437_8x14['A'], 0x0F},  // bright
    };
    for (const auto& c : cases) {
        boot(c.adapter);
        // Away from the corner, so that a wrong row or column step shows up: on the VGA the cell
        // begins at x = 24, y = 32.
        put_cell(2, 3, 'A', c.attr);
        Picture picture = draw();
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int line = 0; line < c.lines; ++line) {
            EXPECT_EQ(cell_line(picture, 3 * 8, 2 * c.lines + line, 8, c.attr),
                      glyph_line(c.glyph_a[line], 1))
                << int(c.adapter) << " line " << line;
        }
        // Attribute 0x1E has 1 in its background bits, hence pc_rgb[1]. The monochrome case uses
        // 0x0F, which has no blue background to look for.
        if (c.adapter != machine::Adapter::mono) {
            EXPECT_EQ(pixel(picture, 3 * 8, 2 * c.lines), host::pc_rgb[1]);  // blue background
        }
    }
}

TEST(TextPicture, FortyColumnCellsAreTwiceAsWide) {
    boot(machine::Adapter::vga);
    // The picture stays 640 wide with 40 columns, so each cell takes 16 pixels and the last one
    // covers x = 624 to 639.
    machine::set_video_mode(1);
    put_cell(0, 39, 0xDB, 0x0C);  // a full block at the right edge
    Picture picture = draw();
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(cell_line(picture, 39 * 16, 5, 16, 0x0C), std::string(16, 'f'));
    // Pixel 623 belongs to column 38, which is still blank: the doubled block must not spill to
    // the left.
    EXPECT_EQ(pixel(picture, 39 * 16 - 1, 5), host::pc_rgb[0]);
    EXPECT_EQ(pixel(picture, 639, 5), host::pc_rgb[12]);
}

TEST(TextPicture, BitSevenBlinksOrBrightensTheBackground) {
    boot(machine::Adapter::vga);
    put_cell(0, 0, 0xDB, 0x9E);  // yellow on blue, bit 7 set
    // The first flag shows or hides blinking characters; the second does the same for the cursor,
    // as the cursor test below relies on.
    Picture shown = draw(BlinkPhase{true, true});
    Picture hidden = draw(BlinkPhase{false, true});
    EXPECT_EQ(pixel(shown, 0, 0), host::pc_rgb[14]);
    EXPECT_EQ(pixel(hidden, 0, 0), host::pc_rgb[1]);
    // With blinking off, bit 7 becomes the background's intensity. The character is then drawn
    // even in the hidden phase, and background 1 turns into 1 + 8 = 9.
    machine::set_blink(false);
    Picture bright = draw(BlinkPhase{false, true});
    EXPECT_EQ(pixel(bright, 0, 0), host::pc_rgb[14]);
    put_cell(0, 1, ' ', 0x9E);
    EXPECT_EQ(pixel(draw(BlinkPhase{false, true}), 8, 0), host::pc_rgb[9]);  // light blue
}

TEST(TextPicture, CursorLinesInTheCellsColourWhileItsBlinkIsOn) {
    boot(machine::Adapter::vga);
    // A blank cell, so every foreground pixel found in it comes from the cursor. It starts at x =
    // 8, y = 16.
    put_cell(1, 1, ' ', 0x1F);
    machine::set_cursor_position(0, 1, 1);
    // The BIOS shape 6-7 of an eight-line cell is lines 12-15 of the sixteen.
    machine::set_cursor_shape(6, 7);
    Picture on = draw(BlinkPhase{true, true});
    Picture off = draw(BlinkPhase{true, false});
    for (int line = 0; line < 16; ++line) {
        std::string want = line >= 12 ? std::string(8, 'f') : std::string(8, 'b');
        EXPECT_EQ(cell_line(on, 8, 16 + line, 8, 0x1F), want) << line;
        EXPECT_EQ(cell_line(off, 8, 16 + line, 8, 0x1F), std::string(8, 'b')) << line;
    }
    EXPECT_TRUE(on.blinking);
    // Bit 5 of the start line switches the cursor off, whatever the end line says.
    machine::set_cursor_shape(0x20, 7);  // hidden
    Picture hidden = draw(BlinkPhase{true, true});
    EXPECT_EQ(cell_line(hidden, 8, 31, 8, 0x1F), std::string(8, 'b'));
    // Nothing changes on its own: a wait need not wake up for the blinking.
    EXPECT_FALSE(hidden.blinking);
    // The cursor is still hidden here, so the attribute's bit 7 alone has to make the picture
    // count as blinking.
    put_cell(5, 5, 'x', 0x87);
    EXPECT_TRUE(draw().blinking);
}

TEST(TextPicture, MonochromeUnderlineAndHiddenCharacters) {
    boot(machine::Adapter::mono);
    put_cell(1, 0, ' ', 0x01);  // underlined
    put_cell(1, 1, 'A', 0x00);  // hidden
    Picture picture = draw();
    EXPECT_EQ(cell_line(picture, 0, 14 + 12, 8, 0x07), std::string(8, 'f'));
    EXPECT_EQ(cell_line(picture, 0, 14 + 11, 8, 0x07), std::string(8, 'b'));
    for (int line = 0; line < 14; ++line)
        EXPECT_EQ(cell_line(picture, 8, 14 + line, 8, 0x07), std::string(8, 'b')) << line;
}

TEST(TextPicture, ColoursThroughThePaletteInTheBorderOfTheOverscan) {
    boot(machine::Adapter::vga);
    put_cell(0, 0, ' ', 0x1E);
    EXPECT_EQ(draw().border, host::pc_rgb[0]);
    // The cell in memory keeps attribute 0x1E; redirecting colour 1 is enough to change its
    // background in the next picture.
    machine::set_palette_register(1, 0x3C);  // colour 1 shows light red
    machine::set_overscan(0x04);             // red
    Picture picture = draw();
    EXPECT_EQ(pixel(picture, 0, 0), host::pc_rgb[12]);
    EXPECT_EQ(picture.border, host::pc_rgb[4]);
}

// One byte per pixel, all of colour number 0. The size_t cast keeps the product out of int, which
// two large 16-bit sides would overflow.
machine::DisplayedPicture small_picture(uint16_t width, uint16_t height) {
    machine::DisplayedPicture shown;
    shown.width_px = width;
    shown.height_px = height;
    shown.colour_numbers.assign(size_t(width) * height, 0);
    return shown;
}

TEST(GraphicsPicture, EachNumberInTheColourItShowsAs) {
    machine::DisplayedPicture shown = small_picture(3, 2);
    // Includes 0 and 255, the two ends of the colour table. Entry 0 is not set below and is
    // expected to be black.
    shown.colour_numbers = {0, 1, 2, 255, 1, 0};
    shown.colours[1] = {0x12, 0x34, 0x56};
    shown.colours[2] = {0xFF, 0x00, 0x80};
    shown.colours[255] = {0x01, 0x02, 0x03};
    shown.border = {0xAA, 0x55, 0x00};
    Picture picture;
    host::draw_graphics_picture(shown, picture);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels,
              (std::vector<uint32_t>{0x000000, 0x123456, 0xFF0080, 0x010203, 0x123456, 0x000000}));
    EXPECT_EQ(picture.border, 0xAA5500u);
    EXPECT_FALSE(picture.blinking);
}

// The PNG's pixels as 0xRRGGBB, read back through libpng.
std::vector<uint32_t> decoded(const std::string& bytes, int& width, int& height) {
    // libpng's simplified interface wants a zeroed structure with the version filled in before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is empty and width and height keep the caller's values, so the
    // comparison with a non-empty picture fails.
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return {};
    // Has to be set before PNG_IMAGE_SIZE, which works out the buffer size from the format: three
    // bytes per pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return pixels;
}

TEST(PngPicture, TheFileHoldsThePicturesPixels) {
    Picture picture;
    picture.width = 5;
    picture.height = 3;
    // Gives fifteen different values that stay within 24 bits; the last is 14 * 0x0F1133 =
    // 0xD2F0CA.
    for (uint32_t i = 0; i < 15; ++i)
        picture.pixels.push_back(i * 0x0F1133);
    std::string bytes, error;
    ASSERT_TRUE(host::encode_png(picture, bytes, error)) << error;
    // A PNG signature begins with a non-text byte, so the letters start at index 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    int width = 0, height = 0;
    EXPECT_EQ(decoded(bytes, width, height), picture.pixels);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
}

}  // namespace
