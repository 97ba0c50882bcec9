// pgmscramble: writes program files in the scrambled form the interpreter reads, and back.
#include <cstdio>
#include <string>

#include "tools/pgmscramble/convert_file.h"

namespace {

constexpr const char* usage =
    "usage: pgmscramble [--unscramble] INPUT OUTPUT\n"
    "\n"
    "Scrambles the program file INPUT into OUTPUT, in the form pgmrun reads. OUTPUT\n"
    "may be INPUT itself.\n"
    "\n"
    "  -u, --unscramble  turn a scrambled file back into plain text\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "pgmscramble: %s\nTry 'pgmscramble --help'.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    pgmscramble::Direction direction = pgmscramble::Direction::scramble;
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
            std::printf("pgmscramble %s\n", PROJECT_VERSION_STRING);
            return 0;
        } else if (option && (arg == "--unscramble" || arg == "-u")) {
            direction = pgmscramble::Direction::unscramble;
        } else if (option) {
            return usage_error("unknown option " + arg);
        } else if (file_count < 2) {
            files[file_count++] = arg;
        } else {
            return usage_error("more than two files");
        }
    }
    if (file_count == 0) return usage_error("no input file");
    if (file_count == 1) return usage_error("no output file");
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
