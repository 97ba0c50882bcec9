// pgmscramble: writes program files in the scrambled form the interpreter reads, and back.
#include <cstdio>
#include <string>

#include "tools/common/source_tool.h"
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

}  // namespace

int main(int argc, char** argv) {
    // Declared before the call because the option handler captures it by reference and changes it
    // while the arguments are read.
    pgmscramble::Direction direction = pgmscramble::Direction::scramble;
    std::string files[2];
    const int status = tools::read_two_files(
        argc, argv, "pgmscramble", usage, "input",
        [&](const std::string& option) {
            // Returning false marks the option as not one of this tool's own.
            if (option != "--unscramble" && option != "-u") return false;
            direction = pgmscramble::Direction::unscramble;
            return true;
        },
        files);
    // Zero or more is a finished run's exit status; a negative one means that both file names are
    // set and the conversion can go ahead.
    if (status >= 0) return status;
    pgmscramble::ConvertResult result = pgmscramble::convert_file(files[0], files[1], direction);
    if (!result.ok) {
        std::fprintf(stderr, "pgmscramble: %s\n", result.error.c_str());
        return 1;
    }
    // Set only after a scramble, when the output is already written, so this is a warning and the
    // exit status stays 0.
    if (result.read_as_plain) {
        std::fprintf(stderr,
                     "pgmscramble: warning: %s looks like plain text; run it with "
                     "pgmrun --scrambled\n",
                     files[1].c_str());
    }
    return 0;
}
