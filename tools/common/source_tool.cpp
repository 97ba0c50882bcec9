// The command line that the tools share: two files, help and version, usage errors; and the
// run of the tools that make a file from a source text.
#include "tools/common/source_tool.h"

#include <cstdio>

#include "tools/common/file_io.h"

namespace tools {

namespace {

// Handles the command line of tools that take an input and an output file, and runs those that
// turn a source text into a made file. read_two_files() either settles the run itself and returns
// an exit status, or fills both file names and returns -1 to go on. run_source_tool() then reads,
// makes and writes in that order, so a faulty source leaves the output untouched. Exit status 2
// means wrong usage, 1 a failed run and 0 success.
int usage_error(const char* name, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", name, message.c_str(), name);
    return 2;
}

}  // namespace

int read_two_files(int argc, char** argv, const char* name, const char* usage,
                   const char* first_file,
                   const std::function<bool(const std::string&)>& take_option,
                   std::string (&files)[2]) {
    int file_count = 0;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" counts as a file name, and so does anything after "--", which lets names
        // begin with a dash.
        bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (option && arg == "--") {
            options_ended = true;
        } else if (option && (arg == "--help" || arg == "-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (option && arg == "--version") {
            std::printf("%s %s\n", name, PROJECT_VERSION_STRING);
            return 0;
        } else if (option && take_option(arg)) {
            // take_option sees only options not matched above, so a tool cannot redefine --help,
            // -h or --version. Returning false makes the option unknown.
            continue;
        } else if (option) {
            return usage_error(name, "unknown option " + arg);
        } else if (file_count < 2) {
            files[file_count++] = arg;
        } else {
            return usage_error(name, "more than two files");
        }
    }
    if (file_count == 0) return usage_error(name, std::string("no ") + first_file + " file");
    if (file_count == 1) return usage_error(name, "no output file");
    return -1;
}

int run_source_tool(int argc, char** argv, const char* name, const char* usage,
                    MakeFromSource make) {
    std::string files[2];
    const int status = read_two_files(
        argc, argv, name, usage, "source", [](const std::string&) { return false; }, files);
    // Status 0 also ends the run here: help or version was printed and the file names may be
    // unset.
    if (status >= 0) return status;
    std::string source, made, error;
    if (!read_whole_file(files[0], source, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    if (!make(source, made, error)) {
        // The maker gets only the text, not its path, so the file name is added here; the errors
        // of reading and replacing already carry theirs.
        std::fprintf(stderr, "%s: %s: %s\n", name, files[0].c_str(), error.c_str());
        return 1;
    }
    if (!replace_file(files[1], made, 0644, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tools
