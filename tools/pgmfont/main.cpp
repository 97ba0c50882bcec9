// pgmfont: makes the proportional fonts that lessons switch on with N: with s, from glyphs drawn
// in a text file.
#include <cstdio>
#include <string>

#include "tools/common/file_io.h"
#include "tools/pgmfont/font_source.h"

namespace {

constexpr const char* usage =
    "usage: pgmfont SOURCE OUTPUT\n"
    "\n"
    "Makes the font file OUTPUT from the glyphs drawn in the text file SOURCE. A lesson\n"
    "loads it into a variable (Fj: f$, \"OUTPUT\") and switches it on (Ns: f$).\n"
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
    "A drawing is rows of '.' (not drawn), '#' or '1', '2' and '3' (the font's colours\n"
    "1 to 3), the top row first. Code 127 is the cursor of answer input.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "pgmfont: %s\nTry 'pgmfont --help'.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string files[2];
    int file_count = 0;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (option && arg == "--") {
            options_ended = true;
        } else if (option && (arg == "--help" || arg == "-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (option && arg == "--version") {
            std::printf("pgmfont %s\n", PROJECT_VERSION_STRING);
            return 0;
        } else if (option) {
            return usage_error("unknown option " + arg);
        } else if (file_count < 2) {
            files[file_count++] = arg;
        } else {
            return usage_error("more than two files");
        }
    }
    if (file_count == 0) return usage_error("no source file");
    if (file_count == 1) return usage_error("no output file");
    std::string source, error;
    if (!tools::read_whole_file(files[0], source, error)) {
        std::fprintf(stderr, "pgmfont: %s\n", error.c_str());
        return 1;
    }
    pgmfont::CompileResult font = pgmfont::compile_font(source);
    if (!font.ok) {
        std::fprintf(stderr, "pgmfont: %s: %s\n", files[0].c_str(), font.error.c_str());
        return 1;
    }
    if (!tools::replace_file(files[1], font.font, 0644, error)) {
        std::fprintf(stderr, "pgmfont: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
