// The command line of the tools that make one file from another (pgmfont, pgmsprite,
// pgmscramble): SOURCE OUTPUT, with -h/--help and --version.
#pragma once

#include <functional>
#include <string>

namespace tools {

// Reads the two files of a tool's command line; `--` ends the options, so that a file may begin
// with '-'. Options other than help and version go to `take_option`, which says whether it is
// one of the tool's own. Gives -1 with `files` set when the tool goes on, else the status to end
// with: 0 after the help or the version, 2 after a usage error, written on standard error (a
// missing first file is named as "no FIRST_FILE file").
int read_two_files(int argc, char** argv, const char* name, const char* usage,
                   const char* first_file,
                   const std::function<bool(const std::string&)>& take_option,
                   std::string (&files)[2]);

// Turns the text of a source into the bytes of the file made from it, or gives false with
// `error` naming the line of the first fault.
using MakeFromSource = bool (*)(const std::string& source, std::string& made, std::string& error);

// Runs the tool `name`: reads SOURCE, makes the file and writes it to OUTPUT (replaced whole or
// not at all). The exit status: 0 done, 1 a file that cannot be read or written or a fault in
// the source (named on standard error), 2 a usage error.
int run_source_tool(int argc, char** argv, const char* name, const char* usage,
                    MakeFromSource make);

}  // namespace tools
