// pgmsprite: makes the sprite sets that lessons draw and move with G:, from images drawn in a
// text file.
#include <cstdio>
#include <string>

#include "tools/common/file_io.h"
#include "tools/pgmsprite/sprite_source.h"

namespace {

constexpr const char* usage =
    "usage: pgmsprite SOURCE OUTPUT\n"
    "\n"
    "Makes the sprite set OUTPUT (2218 bytes) from the image drawn in the text file\n"
    "SOURCE. A lesson loads it into a variable (Fj: s$, \"OUTPUT\"), chooses it (G:s s$)\n"
    "and draws a sprite of it at the pen (G:s1), which f, d, j and g then move.\n"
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

int usage_error(const std::string& message) {
    std::fprintf(stderr, "pgmsprite: %s\nTry 'pgmsprite --help'.\n", message.c_str());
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
            std::printf("pgmsprite %s\n", PROJECT_VERSION_STRING);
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
    std::string source, sprite_set, error;
    if (!tools::read_whole_file(files[0], source, error)) {
        std::fprintf(stderr, "pgmsprite: %s\n", error.c_str());
        return 1;
    }
    if (!pgmsprite::make_sprite_set(source, sprite_set, error)) {
        std::fprintf(stderr, "pgmsprite: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    if (!tools::replace_file(files[1], sprite_set, 0644, error)) {
        std::fprintf(stderr, "pgmsprite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
