// The command line of the tools that make one file from a source text (pgmfont, pgmsprite):
// SOURCE OUTPUT, with -h/--help and --version.
#pragma once

#include <string>

namespace tools {

// Turns the text of a source into the bytes of the file made from it, or gives false with
// `error` naming the line of the first fault.
using MakeFromSource = bool (*)(const std::string& source, std::string& made, std::string& error);

// Runs the tool `name`: reads SOURCE, makes the file and writes it to OUTPUT (replaced whole or
// not at all). The exit status: 0 done, 1 a file that cannot be read or written or a fault in
// the source (named on standard error), 2 a usage error.
int run_source_tool(int argc, char** argv, const char* name, const char* usage,
                    MakeFromSource make);

}  // namespace tools
