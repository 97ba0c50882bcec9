// The window front-end's drawing of text cells, rendered without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/text_look.h"
#include "host/window.h"
#include "machine/bios/fonts.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/machine.h"

namespace {

using host::window::BlinkPhase;
using host::window::Picture;

void boot(machine::Adapter adapter) {
    host::HostOptions options;
    options.headless = true;
    options.adapter = adapter;
    host::start_front_end(options);
}

void put_cell(int row, int column, uint8_t ch, uint8_t attr) {
    const machine::TextView view = machine::text_view();
    uint16_t offset = uint16_t(view.start_offset + (row * view.columns + column) * 2);
    machine::write_byte(view.segment, offset, ch);
    machine::write_byte(view.segment, uint16_t(offset + 1), attr);
}

Picture draw(BlinkPhase phase = {}) {
    Picture picture;
    host::window::draw_text_page(
        machine::text_view(), host::window::glyph_lines(machine::video().adapter), phase, picture);
    return picture;
}

uint32_t pixel(const Picture& picture, int x, int y) {
    return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
}

// One line of a cell as a string of 'f' (foreground) and 'b' (background), `width` pixels.
std::string cell_line(const Picture& picture, int x, int y, int width, uint8_t attr) {
    uint32_t fg = host::pc_rgb[attr & 0x0F];
    std::string line;
    for (int i = 0; i < width; ++i)
        line += pixel(picture, x + i, y) == fg ? 'f' : 'b';
    return line;
}

std::string glyph_line(uint8_t bits, int repeat) {
    std::string line;
    for (int i = 0; i < 8; ++i)
        line += std::string(size_t(repeat), (bits & (0x80 >> i)) ? 'f' : 'b');
    return line;
}

TEST(WindowPicture, GlyphsInTheirColoursAtTheAdaptersSize) {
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
        put_cell(2, 3, 'A', c.attr);
        Picture picture = draw();
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int line = 0; line < c.lines; ++line) {
            EXPECT_EQ(cell_line(picture, 3 * 8, 2 * c.lines + line, 8, c.attr),
                      glyph_line(c.glyph_a[line], 1))
                << int(c.adapter) << " line " << line;
        }
        if (c.adapter != machine::Adapter::mono) {
            EXPECT_EQ(pixel(picture, 3 * 8, 2 * c.lines), host::pc_rgb[1]);  // blue background
        }
    }
}

TEST(WindowPicture, FortyColumnCellsAreTwiceAsWide) {
    boot(machine::Adapter::vga);
    machine::set_video_mode(1);
    put_cell(0, 39, 0xDB, 0x0C);  // a full block at the right edge
    Picture picture = draw();
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(cell_line(picture, 39 * 16, 5, 16, 0x0C), std::string(16, 'f'));
    EXPECT_EQ(pixel(picture, 39 * 16 - 1, 5), host::pc_rgb[0]);
    EXPECT_EQ(pixel(picture, 639, 5), host::pc_rgb[12]);
}

TEST(WindowPicture, BitSevenBlinksOrBrightensTheBackground) {
    boot(machine::Adapter::vga);
    put_cell(0, 0, 0xDB, 0x9E);  // yellow on blue, bit 7 set
    Picture shown = draw(BlinkPhase{true, true});
    Picture hidden = draw(BlinkPhase{false, true});
    EXPECT_EQ(pixel(shown, 0, 0), host::pc_rgb[14]);
    EXPECT_EQ(pixel(hidden, 0, 0), host::pc_rgb[1]);
    machine::set_blink(false);
    Picture bright = draw(BlinkPhase{false, true});
    EXPECT_EQ(pixel(bright, 0, 0), host::pc_rgb[14]);
    put_cell(0, 1, ' ', 0x9E);
    EXPECT_EQ(pixel(draw(BlinkPhase{false, true}), 8, 0), host::pc_rgb[9]);  // light blue
}

TEST(WindowPicture, CursorLinesInTheCellsColourWhileItsBlinkIsOn) {
    boot(machine::Adapter::vga);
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
    machine::set_cursor_shape(0x20, 7);  // hidden
    Picture hidden = draw(BlinkPhase{true, true});
    EXPECT_EQ(cell_line(hidden, 8, 31, 8, 0x1F), std::string(8, 'b'));
    // Nothing changes on its own: a wait need not wake up for the blinking.
    EXPECT_FALSE(hidden.blinking);
    put_cell(5, 5, 'x', 0x87);
    EXPECT_TRUE(draw().blinking);
}

TEST(WindowPicture, MonochromeUnderlineAndHiddenCharacters) {
    boot(machine::Adapter::mono);
    put_cell(1, 0, ' ', 0x01);  // underlined
    put_cell(1, 1, 'A', 0x00);  // hidden
    Picture picture = draw();
    EXPECT_EQ(cell_line(picture, 0, 14 + 12, 8, 0x07), std::string(8, 'f'));
    EXPECT_EQ(cell_line(picture, 0, 14 + 11, 8, 0x07), std::string(8, 'b'));
    for (int line = 0; line < 14; ++line)
        EXPECT_EQ(cell_line(picture, 8, 14 + line, 8, 0x07), std::string(8, 'b')) << line;
}

TEST(WindowPicture, AGraphicsModeIsNamedInText) {
    boot(machine::Adapter::vga);
    machine::set_video_mode(0x13);
    Picture picture = draw();
    ASSERT_EQ(picture.width, 640);
    // "The ..." : the T's top bar in light grey.
    EXPECT_EQ(cell_line(picture, 0, 2, 8, 0x07), glyph_line(machine::cp437_8x16['T'][2], 1));
}

std::vector<machine::KeyWord> typed() {
    std::vector<machine::KeyWord> keys;
    while (machine::ring_has_key())
        keys.push_back(machine::read_key());
    return keys;
}

TEST(WindowKeys, KeyPressesGiveTheKeyWordsOfTheTable) {
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scan;
        uint16_t mod;
        machine::KeyWord key;  // 0: left to the text event
    } cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, 0x1C0D},  // no Ctrl form in the table
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E08},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
        {SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, 0x5D00},
        {SDLK_F3, SDL_SCANCODE_F3, KMOD_LCTRL, 0x6000},
        {SDLK_F2, SDL_SCANCODE_F2, KMOD_LALT, 0x6900},
        {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 0x8600},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_RCTRL, 0x8400},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
        {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LSHIFT, 0x4700},
        {SDLK_x, SDL_SCANCODE_X, KMOD_LALT, 0x2D00},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LALT, 0x7800},
        {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 0},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, 0},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, 0x4C35},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x5230},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_LCTRL, 0x8400},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 0},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0x4E2B},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, 0x352F},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
    };
    boot(machine::Adapter::vga);
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scan;
        key.mod = c.mod;
        EXPECT_EQ(host::window::key_pressed(key), c.key != 0) << c.sym;
        std::vector<machine::KeyWord> want;
        if (c.key != 0) want.push_back(c.key);
        EXPECT_EQ(typed(), want) << c.sym << " " << c.mod;
    }
}

TEST(WindowKeys, TextIsTypedAsCodePage437Characters) {
    boot(machine::Adapter::vga);
    // ☺ is character 1, typed as Ctrl-A gives it; € is not in the code page.
    host::window::text_typed("aA1 \xC3\xA9\xE2\x98\xBA\xE2\x82\xAC");  // a A 1 space é ☺ €
    EXPECT_EQ(typed(),
              (std::vector<machine::KeyWord>{0x1E61, 0x1E41, 0x0231, 0x3920, 0x0082, 0x1E01}));
}

}  // namespace
