// pgmfont: makes the proportional fonts that lessons switch on with N: with s, from glyphs drawn
// in a text file.
#include "tools/common/source_tool.h"
#include "tools/pgmfont/font_source.h"

namespace {

// The limits and defaults quoted here are typed by hand from the constants, Settings and
// read_keyword_line in font_source.cpp; change them together. The default for `line` counts rows
// after scaling and shadow: height 8 at scale 2 with a shadow makes 17 rows, so a new line moves
// down 18.
constexpr const char* usage =
    "usage: pgmfont SOURCE OUTPUT\n"
    "\n"
    "Makes the font file OUTPUT from the glyphs drawn in the text file SOURCE. A\n"
    "lesson loads it into a variable (Fj: f$, \"OUTPUT\") and switches it on (Ns: f$).\n"
    "\n"
    "SOURCE has one setting or glyph heading a line, settings first; lines that start\n"
    "with ';' are remarks:\n"
    "  height N    rows of every glyph's drawing (1 to 31; required)\n"
    "  scale N     each drawn pixel becomes N x N pixels (default 1)\n"
    "  shadow      pixels of value 2 below and right of those of value 1\n"
    "  line N      pixels a new line moves down (default: the glyph's rows + 1)\n"
    "  column N    pixels a column of the screen command g moves (default 8)\n"
    "  gap N       blank pixels after each glyph (default 1)\n"
    "  space N     advance of the characters not drawn (default 4)\n"
    "  extended    glyphs for codes 0 to 255 (default 32 to 127)\n"
    "  glyph C     the drawing of character C follows (C printable ASCII)\n"
    "  code N      the drawing of code N follows\n"
    "  advance N   after glyph or code: its advance instead of its width and the gap\n"
    "A drawing is rows of '.' (not drawn), '#' or '1', '2' and '3' (the font's\n"
    "colours 1 to 3), the top row first. Code 127 is the cursor of answer input.\n"
    "Every glyph takes the bytes of the widest; a font of more than 32767 bytes, the\n"
    "most that F: loads, is refused.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

}  // namespace

// compile_font is passed as the conversion step and works on strings alone: source text in, font
// bytes or an error message out. A new setting therefore needs changes in font_source.cpp and the
// usage text, not here.
int main(int argc, char** argv) {
    return tools::run_source_tool(argc, argv, "pgmfont", usage, pgmfont::compile_font);
}
