// pgmsprite: makes the sprite sets that lessons draw and move with G:, from images drawn in a
// text file.
#include "tools/common/source_tool.h"
#include "tools/pgmsprite/sprite_source.h"

namespace {

// The figures here repeat those in sprite_source.cpp: the set's size, the layouts table, the last
// sprite number and the starting position. After `image` each line is a row, so a blank line there
// is a row of colour 0, and one starting with ';' is refused as no colour.
constexpr const char* usage =
    "usage: pgmsprite SOURCE OUTPUT\n"
    "\n"
    "Makes the sprite set OUTPUT (2218 bytes) from the image drawn in the text file\n"
    "SOURCE. A lesson loads it into a variable (Fj: s$, \"OUTPUT\"), chooses it\n"
    "(G:s s$) and draws a sprite of it at the pen (G:s1), which f, d, j and g then\n"
    "move.\n"
    "\n"
    "SOURCE has one setting a line; lines that start with ';' are remarks:\n"
    "  layout L       how the modes that draw the set lay out its image (required,\n"
    "                 first):\n"
    "                   cga     modes 4 and 5: 128 x 64 pixels, colours 0 to 3, the\n"
    "                           eight cells of 32 x 32, 1 to 4 above 5 to 8; sprites\n"
    "                           1 to 8 are the cells, 9 to 17 cells side by side or\n"
    "                           one above the other as they stand in the drawing\n"
    "                   planar  modes 13 to 16: 64 x 64 pixels, colours 0 to 15\n"
    "                   mode17  mode 17: 64 x 64 pixels, colours 0 and 1\n"
    "                   mode19  mode 19: 32 x 32 pixels, colours 0 to 15\n"
    "  record N X Y [H]  sprite N (1 to 17) stands at (X, Y) with heading H (0 to\n"
    "                 359, default 0) until it is first parked; without it, at\n"
    "                 (160, 100) heading up\n"
    "  image          the rest of the file is the drawing, a row a line from the\n"
    "                 top: a pixel a character, '.' or a digit 0 to 9 or A to F for\n"
    "                 its colour; short rows and missing rows are colour 0\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

}  // namespace

// make_sprite_set first writes a default record for each of the 17 sprites, so that record lines
// in the source replace them, and lays out the image last. Record 17 starts at 2038 + 170 = 2208
// and its 10 bytes end the 2218-byte set.
int main(int argc, char** argv) {
    return tools::run_source_tool(argc, argv, "pgmsprite", usage, pgmsprite::make_sprite_set);
}
