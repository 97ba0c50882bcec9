// The displayed picture of the graphics modes, as the adapter's registers and memory give it.
#include <gtest/gtest.h>

#include "machine/bios/graphics_services.h"
#include "machine/bios/registers.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/video_output.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

// Makes one interrupt 10h call. The function goes in AH, with AL or BX holding its values, and the
// call must be one the BIOS answers.
void video_call(uint16_t ax, uint16_t bx, uint16_t cx = 0, uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    EXPECT_TRUE(bios_interrupt(0x10, r));
}

// Each picture is a copy of one moment, so a test must take a new one after it changes a register
// or a dot.
DisplayedPicture picture_now() {
    DisplayedPicture picture;
    EXPECT_TRUE(read_displayed_picture(picture));
    return picture;
}

uint32_t rgb(Rgb c) {
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

// The picture holds one colour number per dot, row after row, whatever the layout of video memory
// in the mode.
uint8_t pixel(const DisplayedPicture& p, unsigned x, unsigned y) {
    return p.colour_numbers[y * p.width_px + x];
}

}  // namespace

struct DisplayedPictureTest : BootedMachine {};

TEST_F(DisplayedPictureTest, TextModesHaveNoPicture) {
    DisplayedPicture picture;
    EXPECT_FALSE(read_displayed_picture(picture));
}

TEST_F(DisplayedPictureTest, SizesAndColourNumbersComeFromVideoMemory) {
    struct Case {
        uint8_t mode;
        uint16_t width, height;
        uint16_t x, y;
        uint8_t colour;
    };
    // The dots lie at edges and inside the picture, with a colour the mode can hold: at most 1 in
    // the two-colour modes, 3 in mode 4 and 201 in the 256-colour mode.
    const Case cases[] = {
        {0x04, 320, 200, 7, 199, 3},   {0x06, 640, 200, 639, 1, 1},  {0x0D, 320, 200, 100, 50, 9},
        {0x0E, 640, 200, 1, 2, 14},    {0x0F, 640, 350, 5, 349, 4},  {0x10, 640, 350, 639, 349, 12},
        {0x11, 640, 480, 320, 240, 1}, {0x12, 640, 480, 2, 479, 15}, {0x13, 320, 200, 319, 0, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode));
        set_video_mode(c.mode);
        write_dot(0, c.x, c.y, c.colour);
        DisplayedPicture p = picture_now();
        EXPECT_EQ(p.width_px, c.width);
        EXPECT_EQ(p.height_px, c.height);
        // This has to be an ASSERT, as pixel() indexes the vector without a check.
        ASSERT_EQ(p.colour_numbers.size(), size_t{c.width} * c.height);
        EXPECT_EQ(pixel(p, c.x, c.y), c.colour);
        // Flipping the lowest bit gives the other dot of the pair, such as 6 for 7 or 638 for 639,
        // and never leaves the line. It must stay 0, so a dot that spills into its neighbour is
        // caught.
        EXPECT_EQ(pixel(p, c.x ^ 1, c.y), 0);
    }
}

// The colours of mode 4 and 6 look the same on the CGA, where the colour select register makes
// them, and on EGA and VGA, where the BIOS loads the palette registers in its place.
TEST_F(DisplayedPictureTest, CgaModesShowTheSameColoursOnEveryAdapter) {
    struct Step {
        uint8_t mode;
        uint16_t bx;  // of AH=0Bh, or 0xFFFF for none
        uint32_t colours[4];
        uint32_t border;
    };
    // The steps build on one another: 0xFFFF sets the mode afresh, and each other value changes
    // what the steps before it left. BH = 0 sets the background from the low four bits of BL and
    // the brightness of the other colours from bit 4; BH = 1 picks the colour set. So 0x0001 gives
    // a blue background and darkens green from 55FF55 to 00AA00, and 0x0019 gives light blue and
    // brings the brightness back. In mode 6 the same call colours the foreground instead.
    const Step steps[] = {
        {0x04, 0xFFFF, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}, 0x000000},
        {0x04, 0x0100, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}, 0x000000},
        {0x04, 0x0001, {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500}, 0x0000AA},
        {0x04, 0x0101, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}, 0x0000AA},
        {0x04, 0x0019, {0x5555FF, 0x55FFFF, 0xFF55FF, 0xFFFFFF}, 0x5555FF},
        {0x05, 0xFFFF, {0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF}, 0x000000},
        {0x06, 0xFFFF, {0x000000, 0xFFFFFF}, 0x000000},
        {0x06, 0x0004, {0x000000, 0xAA0000}, 0x000000},
    };
    for (Adapter a : {Adapter::cga, Adapter::ega, Adapter::vga}) {
        boot_with(a);
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << adapter_name(a) << " mode " << int(s.mode)
                                            << " 0Bh with BX " << std::hex << s.bx);
            if (s.bx == 0xFFFF) set_video_mode(s.mode);
            if (s.bx != 0xFFFF) video_call(0x0B00, s.bx);
            DisplayedPicture p = picture_now();
            // Mode 6 has only two colours; the other two entries of its steps are just zeros and
            // are not compared.
            for (unsigned n = 0; n < (s.mode == 0x06 ? 2u : 4u); ++n)
                EXPECT_EQ(rgb(p.colours[n]), s.colours[n]) << "colour " << n;
            EXPECT_EQ(rgb(p.border), s.border);
        }
    }
}

TEST_F(DisplayedPictureTest, PaletteRegistersOverscanAndTheDacGiveTheColours) {
    set_video_mode(0x12);
    DisplayedPicture p = picture_now();
    EXPECT_EQ(rgb(p.colours[6]), 0xAA5500u);
    EXPECT_EQ(rgb(p.colours[9]), 0x5555FFu);
    // BL names the palette register and BH holds its new value, here 3Fh for register 6. The
    // overscan call below takes its value from BH alone.
    video_call(0x1000, 0x3F06);  // palette register 6 shows white
    video_call(0x1001, 0x0200);  // the border green
    p = picture_now();
    EXPECT_EQ(rgb(p.colours[6]), 0xFFFFFFu);
    EXPECT_EQ(rgb(p.border), 0x00AA00u);
    // Writing the index to 3C8h starts a group of three levels, red, green and blue, each from 0
    // to 63. The colour changes only when the third has arrived, so a half-written one is never
    // shown.
    port_out(0x3C8, 0x3F);  // DAC colour 3Fh, where palette register 6 now points
    port_out(0x3C9, 63);
    port_out(0x3C9, 0);
    EXPECT_EQ(rgb(picture_now().colours[6]), 0xFFFFFFu) << "the third level is not yet in";
    port_out(0x3C9, 0);
    EXPECT_EQ(rgb(picture_now().colours[6]), 0xFF0000u);
    // Port 3C7h sets the index for reading, and the first level to come back is red.
    port_out(0x3C7, 0x3F);
    EXPECT_EQ(port_in(0x3C9), 63);
    // Through the attribute controller's ports: the palette loads only while the display
    // does not address it, and the screen meanwhile shows the border.
    port_in(0x3DA);
    // Reading 3DAh made the next write to 3C0h an index. Index 1 without bit 5 takes the palette
    // away from the display, and the write after it is the value for register 1.
    port_out(0x3C0, 0x01);
    port_out(0x3C0, 0x04);
    EXPECT_EQ(rgb(picture_now().colours[6]), 0x00AA00u) << "blanked to the border";
    // Bit 5 gives the palette back to the display, and colour 1 now shows the red loaded
    // meanwhile.
    port_out(0x3C0, 0x20);
    p = picture_now();
    EXPECT_EQ(rgb(p.colours[1]), 0xAA0000u);
    port_out(0x3C0, 0x02);
    EXPECT_EQ(rgb(picture_now().colours[2]), 0x00AA00u) << "ignored while the display has it";
}

TEST_F(DisplayedPictureTest, EgaShowsThePaletteOnItsMonitor) {
    boot_with(Adapter::ega);
    set_video_mode(0x10);
    video_call(0x1000, 0x3F01);
    // In a 350-line mode each colour has two bits: bit 0 gives two thirds of blue and bit 4 one
    // third of green, so 11h shows as 0055AA.
    video_call(0x1000, 0x1102);
    DisplayedPicture p = picture_now();
    EXPECT_EQ(rgb(p.colours[1]), 0xFFFFFFu);
    EXPECT_EQ(rgb(p.colours[2]), 0x0055AAu) << "blue and the low third of green";
    set_video_mode(0x0E);
    // The register is loaded again after the mode change. The same 11h now means blue plus
    // brightness, which adds 55h to each part and makes 5555FF.
    video_call(0x1000, 0x1102);
    EXPECT_EQ(rgb(picture_now().colours[2]), 0x5555FFu) << "200 lines: bit 4 brightens";
}

TEST_F(DisplayedPictureTest, The256ColourModeHasTheVgaDefaultColours) {
    set_video_mode(0x13);
    DisplayedPicture p = picture_now();
    // The DAC's levels of 0 to 63 are widened to 0 to 255, so 63 shows as FFh and 42 as AAh.
    const std::pair<unsigned, uint32_t> expected[] = {
        {0x06, 0xAA5500}, {0x10, 0x000000}, {0x18, 0x717171}, {0x1F, 0xFFFFFF},
        {0x20, 0x0000FF}, {0x28, 0xFF0000}, {0x30, 0x00FF00}, {0x38, 0x7D7DFF},
        {0x68, 0x000071}, {0xB0, 0x000041}, {0xF7, 0x2C3041}, {0xF8, 0x000000},
    };
    for (auto [n, colour] : expected)
        EXPECT_EQ(rgb(p.colours[n]), colour) << "colour " << std::hex << n;
}

// Every dot of the 256-colour mode passes both its halves through the palette registers, so the
// background call of 0Bh sets the border there and leaves the picture's colours alone.
TEST_F(DisplayedPictureTest, The256ColourModeTakesTheBackgroundCallForTheBorder) {
    set_video_mode(0x13);
    const DisplayedPicture before = picture_now();
    video_call(0x0B00, 0x0004);
    const DisplayedPicture after = picture_now();
    EXPECT_EQ(rgb(after.border), 0xAA0000u);
    for (unsigned n : {0x00u, 0x01u, 0x10u, 0x28u, 0xF0u})
        EXPECT_EQ(rgb(after.colours[n]), rgb(before.colours[n])) << "colour " << std::hex << n;
}

TEST_F(DisplayedPictureTest, PlanarPagesAreShownFromTheStartAddress) {
    set_video_mode(0x0D);
    // The dot goes to page 1 while page 0 is shown. Selecting the page moves the start address and
    // copies nothing, and only then does the dot appear.
    write_dot(1, 3, 0, 5);
    EXPECT_EQ(pixel(picture_now(), 3, 0), 0);
    select_display_page(1);
    EXPECT_EQ(pixel(picture_now(), 3, 0), 5);
}

TEST_F(DisplayedPictureTest, TextModesShowThePaletteAndTheBorder) {
    const struct {
        Adapter adapter;
        bool has_palette;
    } cases[] = {{Adapter::vga, true}, {Adapter::ega, true}, {Adapter::cga, false}};
    for (const auto& c : cases) {
        boot_with(c.adapter);
        set_video_mode(3);
        TextView view = text_view();
        EXPECT_EQ(rgb(view.colours[6]), 0xAA5500u) << "brown";
        EXPECT_EQ(rgb(view.border), 0x000000u);
        // 3Ch is red, 04h, with the three brightness bits, 38h. The CGA has no palette registers,
        // so the call is left out and colour 1 stays blue.
        if (c.has_palette) video_call(0x1000, 0x3C01);  // colour 1 shows light red
        video_call(0x0B00, 0x0004);                     // a red border
        view = text_view();
        EXPECT_EQ(rgb(view.colours[1]), c.has_palette ? 0xFF5555u : 0x0000AAu) << int(c.adapter);
        EXPECT_EQ(rgb(view.border), 0xAA0000u) << int(c.adapter);
    }
    boot_with(Adapter::mono);
    // The call is still answered on this adapter, as video_call expects, but changes nothing on
    // the screen.
    video_call(0x0B00, 0x0004);
    EXPECT_EQ(rgb(text_view().border), 0x000000u) << "the monochrome adapter has no border";
}
