// pgmsprite: where each layout puts a drawn pixel in the sprite set, the records, and the faults
// of a source named by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pgmsprite/sprite_source.h"

namespace pgmsprite {
namespace {

std::string made(const std::string& source) {
    std::string set, error;
    EXPECT_TRUE(make_sprite_set(source, set, error)) << error;
    return set;
}

int word_at(const std::string& set, size_t at) {
    return int16_t(uint8_t(set[at]) | uint8_t(set[at + 1]) << 8);
}

// A drawing whose only pixel of `colour` is at (x, y).
std::string one_pixel(const char* layout, int x, int y, char colour) {
    std::string source = std::string("layout ") + layout + "\nimage\n";
    for (int row = 0; row < y; ++row)
        source += "\n";
    return source + std::string(size_t(x), '.') + colour + "\n";
}

TEST(PgmSprite, EachLayoutPutsAPixelWhereItsModesReadIt) {
    // The bytes of the image that hold the pixel; every other one is 0.
    struct Byte {
        size_t at;
        uint8_t value;
    };
    const struct {
        const char* layout;
        int x, y;
        char colour;
        std::vector<Byte> bytes;
    } cases[] = {
        // Cell 1, row 0, the leftmost pixel in the top two bits.
        {"cga", 0, 0, '3', {{0, 0xC0}}},
        // Cell 2 (x 32..63 of the top band), odd row 1, fourth pixel of byte 1.
        {"cga", 32 + 7, 1, '2', {{256 + 8 + 1, 0x02}}},
        // Cell 8: the bottom band's last cell, its last byte.
        {"cga", 127, 63, '1', {{2047, 0x01}}},
        // Colour 5 sets planes 0 and 2; row 10, byte 2, bit 7 - 3.
        {"planar", 19, 10, '5', {{10 * 8 + 2, 0x10}, {2 * 512 + 10 * 8 + 2, 0x10}}},
        {"planar", 63, 63, 'F', {{511, 1}, {1023, 1}, {1535, 1}, {2047, 1}}},
        {"mode17", 8, 1, '1', {{9, 0x80}}},
        {"mode19", 31, 2, 'c', {{2 * 32 + 31, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        const std::string set = made(one_pixel(c.layout, c.x, c.y, c.colour));
        ASSERT_EQ(set.size(), 2218u);
        std::string expected(2048, '\0');
        for (const Byte& b : c.bytes)
            expected[b.at] = char(b.value);
        EXPECT_EQ(set.substr(0, 2048), expected);
    }
}

TEST(PgmSprite, RecordsStartAtThePensStartUnlessTheSourceSetsThem) {
    const std::string set = made("; a bird\nlayout cga\nrecord 3 -5 190 270\nimage\n1\n");
    // Record n at 2038 + 10 n: x, its fraction, y, its fraction, heading.
    EXPECT_EQ(word_at(set, 2048), 160);
    EXPECT_EQ(word_at(set, 2050), 2000);
    EXPECT_EQ(word_at(set, 2052), 100);
    EXPECT_EQ(word_at(set, 2056), 0);
    const size_t third = 2038 + 30;
    EXPECT_EQ(word_at(set, third), -5);
    EXPECT_EQ(word_at(set, third + 4), 190);
    EXPECT_EQ(word_at(set, third + 8), 270);
    EXPECT_EQ(word_at(set, 2038 + 170), 160) << "sprite 17";
}

TEST(PgmSprite, FaultsNameTheirLine) {
    std::string tall = "layout planar\nimage\n";
    for (int row = 0; row < 65; ++row)
        tall += "1\n";
    const struct {
        std::string source;
        const char* error;
    } cases[] = {
        {"image\n", "line 1: the layout comes first"},
        {"layout ega\n", "line 1: no layout 'ega' (cga, planar, mode17, mode19)"},
        {"layout cga\nlayout cga\n", "line 2: a second layout"},
        {"layout cga\n", "line 1: no image"},
        {"layout cga\nsize 3\n", "line 2: no setting 'size' (layout, record, image)"},
        {"layout cga\nrecord 18 0 0\nimage\n", "line 2: sprites are numbered 1 to 17"},
        {"layout cga\nrecord 1 0\nimage\n", "line 2: record wants a sprite, x and y"},
        {"layout cga\nrecord 1 0 0 360\nimage\n",
         "line 2: x and y are 16-bit numbers and the heading is 0 to 359"},
        {"layout cga\nrecord 1 0 0 right\nimage\n",
         "line 2: x and y are 16-bit numbers and the heading is 0 to 359"},
        {"layout cga\nrecord 1 0 0 9O\nimage\n",
         "line 2: x and y are 16-bit numbers and the heading is 0 to 359"},
        {"layout cga\nrecord 1 20 40 90 5\nimage\n", "line 2: unexpected '5'"},
        {"layout cga 4\n", "line 1: unexpected '4'"},
        {"layout cga\nimage 1\n", "line 2: unexpected '1'"},
        {"layout cga\nimage\n..4\n", "line 3: column 3: '4' is no colour of cga (. or 0 to 3)"},
        {"layout mode17\nimage\n2\n", "line 3: column 1: '2' is no colour of mode17 (. or 0 to 1)"},
        {"layout mode19\nimage\n" + std::string(33, '1') + "\n", "line 3: wider than 32 pixels"},
        {tall, "line 67: more than 64 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 40));
        std::string set, error;
        EXPECT_FALSE(make_sprite_set(c.source, set, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace pgmsprite
