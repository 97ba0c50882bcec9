// pgmscramble: writes program files in the scrambled form the interpreter reads, and back.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/pgmscramble/convert_file.h"

namespace {

constexpr const char* usage =
    "usage: pgmscramble [--unscramble] INPUT OUTPUT\n"
    "Scrambles the program file INPUT into OUTPUT (or, with --unscramble, turns a scrambled\n"
    "file back into plain text). OUTPUT may be INPUT itself.\n";

}  // namespace

int main(int argc, char** argv) {
    pgmscramble::Direction direction = pgmscramble::Direction::scramble;
    std::string files[2];
    int file_count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--unscramble") == 0 || std::strcmp(argv[i], "-u") == 0) {
            direction = pgmscramble::Direction::unscramble;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "pgmscramble: unknown option %s\n%s", argv[i], usage);
            return 2;
        } else if (file_count < 2) {
            files[file_count++] = argv[i];
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (file_count != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    pgmscramble::ConvertResult result = pgmscramble::convert_file(files[0], files[1], direction);
    if (!result.ok) {
        std::fprintf(stderr, "pgmscramble: %s\n", result.error.c_str());
        return 1;
    }
    if (result.read_as_plain) {
        std::fprintf(stderr,
                     "pgmscramble: warning: %s looks like plain text; run it with "
                     "pgmrun --scrambled\n",
                     files[1].c_str());
    }
    return 0;
}
