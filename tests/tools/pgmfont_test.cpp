// pgmfont: the font data made from a drawn source, and the faults of a source named by line.
#include <gtest/gtest.h>

#include <string>

#include "tools/pgmfont/font_source.h"

namespace {

// Compiles small font sources held in strings and checks the resulting bytes one by one, or the
// exact error text. compile() gathers the success flag, font and error in a fresh Made, so nothing
// carries over between cases. The layout checked is a 32-byte header followed by glyphs of equal
// size, each an advance byte and then its rows at two bits a pixel. glyph_at() turns a character
// code into an offset in a font that starts at code 32.
struct Made {
    bool ok = false;
    std::string font;
    std::string error;
};
Made compile(const std::string& source) {
    Made made;
    made.ok = pgmfont::compile_font(source, made.font, made.error);
    return made;
}

uint8_t byte_at(const std::string& font, size_t at) {
    return uint8_t(font.at(at));
}

// Offset of the glyph of `code` in a 96-glyph font of `glyph_size` bytes a glyph.
size_t glyph_at(int code, size_t glyph_size) {
    // With 5-byte glyphs, 'A' (65) starts at 32 + 33 * 5 = 197. An extended font starts at code 0
    // instead, so this does not apply to it.
    return 32 + size_t(code - 32) * glyph_size;
}

TEST(Pgmfont, HeaderAndGlyphs) {
    const auto result = compile(
        "; two glyphs\n"
        "height 2\n"
        "column 7\n"
        "space 3\n"
        "glyph A\n"
        "#23.1\n"
        ".#\n"
        "code 127\n"
        "advance 9\n"
        "3\n");
    ASSERT_TRUE(result.ok) << result.error;
    const std::string& f = result.font;
    // The widest glyph has 5 pixels: two bytes a row.
    const size_t glyph_size = 1 + 2 * 2;
    ASSERT_EQ(f.size(), 32 + 96 * glyph_size);
    // Bytes 4 and 5 are the bytes per row and the rows per glyph, both 2 here; the next test tells
    // them apart with 1 and 3.
    EXPECT_EQ(f.substr(0, 7), std::string("f\0\x07\x03\x02\x02\0", 7));
    EXPECT_EQ(f.substr(7, 25), std::string(25, '\0'));
    const size_t a = glyph_at('A', glyph_size);
    EXPECT_EQ(byte_at(f, a), 6);  // 5 pixels and the gap
    // The leftmost pixel takes the top two bits. In "#23.1" the '#' gives 01, 2 gives 10, 3 gives
    // 11 and '.' gives 00, which fills the byte; the final 1 opens the row's second byte.
    EXPECT_EQ(byte_at(f, a + 1), 0b01'10'11'00);
    EXPECT_EQ(byte_at(f, a + 2), 0b01'00'00'00);
    EXPECT_EQ(byte_at(f, a + 3), 0b00'01'00'00);
    EXPECT_EQ(byte_at(f, a + 4), 0);
    // The explicit advance wins over the drawn width, which would give 1 pixel and the gap, 2.
    EXPECT_EQ(byte_at(f, glyph_at(127, glyph_size)), 9);
    EXPECT_EQ(byte_at(f, glyph_at(127, glyph_size) + 1), 0b11'00'00'00);
    EXPECT_EQ(byte_at(f, glyph_at('B', glyph_size)), 3);  // not drawn: the space's advance
}

TEST(Pgmfont, ScaleShadowAndExtended) {
    const auto result = compile("height 1\nscale 2\nshadow\nextended\nline 20\ngap 0\ncode 0\n#\n");
    ASSERT_TRUE(result.ok) << result.error;
    const std::string& f = result.font;
    // 2 x 2 pixels and the shadow's row and column: 3 rows of 3 pixels, one byte a row.
    EXPECT_EQ(byte_at(f, 3), 20);
    EXPECT_EQ(byte_at(f, 4), 1);
    EXPECT_EQ(byte_at(f, 5), 3);
    EXPECT_EQ(byte_at(f, 6), 'E');
    EXPECT_EQ(f.size(), 32u + 256 * 4);
    EXPECT_EQ(byte_at(f, 32), 3);
    EXPECT_EQ(byte_at(f, 33), 0b01'01'00'00);
    // The block covers columns 0 and 1 of rows 0 and 1 in colour 1. Its copy in colour 2, one
    // pixel right and down, shows only where the block does not cover it: column 2 here, columns 1
    // and 2 in the next row.
    EXPECT_EQ(byte_at(f, 34), 0b01'01'10'00);
    EXPECT_EQ(byte_at(f, 35), 0b00'10'10'00);
}

TEST(Pgmfont, FaultsNameTheirLine) {
    struct Row {
        const char* source;
        const char* error;
    };
    // In the last row, 20 pixels need 5 bytes, so a glyph takes 1 + 31 * 5 = 156 bytes and the
    // font 32 + 256 * 156 = 39968. Width faults name the line that opens the glyph, not the
    // drawing row.
    const Row rows[] = {
        {"glyph A\n#\n", "line 1: height must come before the glyphs"},
        {"height 2\n#\n", "line 2: a drawing row before any glyph"},
        {"height 1\nglyph A\n#\n#\n", "line 4: more drawing rows than the height (1)"},
        {"height 40\n", "line 1: height must be 1 to 31"},
        {"height 16\nscale 2\n", "line 1: height 16 at scale 2 makes 32 rows; at most 31"},
        {"height 1\nglyph A\n#\nglyph A\n", "line 4: code 65 is drawn twice (first on line 2)"},
        {"height 1\ncode 10\n",
         "line 2: code 10 is outside this font (32 to 127; 'extended' "
         "gives 0 to 255)"},
        {"height 1\nglyph A\n#############################\n",
         "line 2: the glyph is 29 pixels wide; at most 28"},
        {"height 1\nglyph A\nheight 2\n",
         "line 3: 'height' after the first glyph: settings "
         "come first"},
        {"height 1\nwidth 3\n", "line 2: unknown word 'width'"},
        {"height 1 2\n", "line 1: unexpected '2'"},
        {"height x\n", "line 1: height needs a number"},
        {"glyph\n", "line 1: glyph needs one printable ASCII character (code N for others)"},
        {"; nothing\n", "line 1: no height: the source sets no glyph size"},
        {"height 31\nextended\nglyph A\n#\nglyph B\n####################\n",
         "line 5: the widest glyph makes every glyph 156 bytes and the font 39968; F: loads "
         "at most 32767"},
    };
    for (const Row& row : rows) {
        const auto result = compile(row.source);
        EXPECT_FALSE(result.ok) << row.source;
        EXPECT_EQ(result.error, row.error) << row.source;
        EXPECT_TRUE(result.font.empty()) << row.source;
    }
}

}  // namespace
