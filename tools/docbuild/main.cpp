// docbuild: writes a text document into a copy of the docshow viewer, or reads it back out.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/file_io.h"
#include "tools/docbuild/builder.h"

namespace {

namespace fs = std::filesystem;

// Parses the command line and then either builds a viewer that carries a text or extracts the text
// from a built one. build reads and checks the text, loads the viewer image, patches it in memory
// and writes the result as its last step, so a fault found earlier leaves the output untouched.
// extract runs the other way, from image to document bytes to text file. Messages go to standard
// error, and the exit status is 0 for success, 1 for a failed run and 2 for a usage error.
constexpr const char* usage_text =
    "usage: docbuild [--raw] [--colours T,H,B] [--viewer FILE] INPUT -o OUTPUT\n"
    "       docbuild --extract [--raw] BUILT -o OUTPUT\n"
    "\n"
    "Writes the text file INPUT into a copy of the docshow viewer (by default the\n"
    "docshow next to this program) as the executable OUTPUT. With --extract, writes\n"
    "the document of the built viewer BUILT back into the text file OUTPUT.\n"
    "\n"
    "  -o, --output FILE  the file to write\n"
    "  --extract          read the document out of BUILT instead\n"
    "  --colours T,H,B    text, highlight and bar colours in hex (default 1F,1E,70)\n"
    "  --raw              bytes as they are (no markup, no UTF-8), CR LF line ends\n"
    "  --viewer FILE      the viewer to copy\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n";

// source is the input text when building and the built viewer when extracting. An empty source or
// output means that it has not been given, which main tests after the loop. extract uses neither
// colours nor viewer.
struct CommandLine {
    bool extract = false;
    docbuild::InputOptions input;
    docbuild::Colours colours;
    std::string viewer;
    std::string source;
    std::string output;
};

int usage_error(const std::string& message) {
    std::cerr << "docbuild: " << message << "\nTry 'docbuild --help'.\n";
    return 2;
}

// HEX "," HEX "," HEX, each one or two hex digits, optionally with 0x in front.
bool parse_colours(const std::string& text, docbuild::Colours& colours) {
    uint8_t values[3] = {};
    std::stringstream fields(text);
    std::string field;
    int count = 0;
    while (std::getline(fields, field, ',')) {
        // A fourth field must be refused before it is stored, as values has room for three.
        if (count == 3) return false;
        // The prefix is dropped only if something follows it. "0x1F" becomes "1F" and gives 1 * 16
        // + 15 = 31, while a bare "0x" stays as it is and fails at the 'x'.
        if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
            field = field.substr(2);
        }
        if (field.empty() || field.size() > 2) return false;
        unsigned value = 0;
        for (char ch : field) {
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            value = value * 16 + unsigned(digit);
        }
        values[count++] = uint8_t(value);
    }
    if (count != 3) return false;
    // The caller's colours change only here, after all three fields have passed, in the order
    // text, highlight, bar.
    colours = {values[0], values[1], values[2]};
    return true;
}

std::string default_viewer(const char* argv0) {
    std::error_code error;
    // The link names the running executable even when the shell found it through PATH. If it
    // cannot be read, argv[0] serves instead, and without a directory in it the result is plain
    // "docshow" in the current directory.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) self = fs::path(argv0);
    return (self.parent_path() / "docshow").string();
}

std::string place(const std::string& file, const docbuild::Position& where) {
    if (where.line == 0) return file;
    return file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
}

// The output must not be a file the run reads: that one stays as it is.
bool replaces(const std::string& output, const std::string& input, const char* what) {
    std::error_code error;
    // This compares the files themselves, so a link or another spelling of the same path is caught
    // too. An output that does not exist yet cannot be compared; the call then gives false and the
    // run goes on.
    if (!fs::equivalent(output, input, error)) return false;
    std::cerr << "docbuild: " << output << ": the output would replace " << what
              << "; name another file\n";
    return true;
}

// Says what went wrong with a file; gives the exit status of a failed run.
int file_error(const std::string& message) {
    std::cerr << "docbuild: " << message << "\n";
    return 1;
}

int file_error(const std::string& place_text, const std::string& message) {
    return file_error(place_text + ": " + message);
}

// A viewer (plain or built) and the place of its document block; false once the reason is said.
bool read_viewer_image(const std::string& path, const char* note, std::vector<uint8_t>& image,
                       docbuild::BlockPlace& block) {
    std::string contents;
    std::string error;
    if (!tools::read_whole_file(path, contents, error)) {
        // The note goes only into this message, to tell a viewer that cannot be read from an input
        // that cannot be read.
        file_error(error + note);
        return false;
    }
    image.assign(contents.begin(), contents.end());
    // find_block knows nothing of file names, so its message gets the path put in front. The block
    // is found the same way in a plain and in a built viewer, which lets extract share this
    // function.
    if (!docbuild::find_block(image, block, error)) {
        file_error(path, error);
        return false;
    }
    return true;
}

// Raw, only CR (or CR LF) ends a line and LF is the character 10, so a raw file whose lines end in
// LF alone, as the markup form's may, reads as one line of glyphs: say so.
void warn_of_line_feeds_alone(std::string_view input, const docbuild::DocumentText& text,
                              std::vector<docbuild::Problem>& warnings) {
    // One CR anywhere is enough to drop the warning, as the file then has line ends of its own.
    // Otherwise only the first LF is reported, not each one.
    if (input.find('\r') != std::string_view::npos) return;
    size_t first = text.bytes.find('\n');
    if (first == std::string::npos) return;
    warnings.push_back({text.source[first],
                        "the raw text has no CR: each LF is the character 10 (shown as a glyph), "
                        "not a line end; without --raw an LF ends a line"});
}

int build(const CommandLine& command) {
    std::string input;
    std::string error;
    if (!tools::read_whole_file(command.source, input, error)) return file_error(error);
    docbuild::DocumentText text;
    docbuild::Problem problem;
    std::vector<docbuild::Problem> warnings;
    // The check runs only if reading succeeded, and whichever of the two fails has filled in
    // problem, so one message serves both.
    if (!docbuild::read_document_text(input, command.input, text, problem) ||
        !docbuild::check_document_text(text, problem, warnings)) {
        return file_error(place(command.source, problem.where), problem.message);
    }
    if (command.input.raw) warn_of_line_feeds_alone(input, text, warnings);
    for (const docbuild::Problem& warning : warnings) {
        std::cerr << "docbuild: " << place(command.source, warning.where)
                  << ": warning: " << warning.message << "\n";
    }
    // Both comparisons have to come before replace_file, which would otherwise overwrite a file
    // that this run takes its data from.
    if (replaces(command.output, command.viewer, "the viewer it copies") ||
        replaces(command.output, command.source, "its input text")) {
        return 1;
    }
    std::vector<uint8_t> image;
    docbuild::BlockPlace block;
    if (!read_viewer_image(command.viewer, " (the viewer)", image, block)) return 1;
    docbuild::write_block(image, block, text.bytes, command.colours);
    struct stat viewer_info {};
    // The copy takes over the viewer's permission bits, so an executable viewer gives an
    // executable output; 07777 also keeps the set-user-ID, set-group-ID and sticky bits. If the
    // viewer's mode cannot be read, 0755 is used.
    mode_t mode = ::stat(command.viewer.c_str(), &viewer_info) == 0 ? viewer_info.st_mode & 07777
                                                                    : mode_t(0755);
    if (!tools::replace_file(command.output, std::string(image.begin(), image.end()), mode,
                             error)) {
        return file_error(error);
    }
    return 0;
}

int extract(const CommandLine& command) {
    if (replaces(command.output, command.source, "the viewer it reads")) return 1;
    std::vector<uint8_t> image;
    docbuild::BlockPlace block;
    if (!read_viewer_image(command.source, "", image, block)) return 1;
    // The same raw option as for building picks the form of the text: markup with UTF-8, or the
    // bytes as they are with CR LF line ends.
    std::string text =
        docbuild::write_document_text(docbuild::block_text(image, block), command.input);
    std::string error;
    if (!tools::replace_file(command.output, text, 0644, error)) return file_error(error);
    // The colours are no part of the text: building it again needs them said.
    const docbuild::Colours colours = docbuild::block_colours(image, block);
    // A default-made Colours holds the values that build uses without --colours, so the hint
    // appears only if at least one differs. It prints them in the order parse_colours reads, ready
    // to be used again.
    const docbuild::Colours defaults;
    if (colours.text != defaults.text || colours.highlight != defaults.highlight ||
        colours.bar != defaults.bar) {
        std::fprintf(stderr, "docbuild: %s was built with --colours %02X,%02X,%02X\n",
                     command.source.c_str(), colours.text, colours.highlight, colours.bar);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine command;
    // Set before the options are read, so that --viewer can replace it.
    command.viewer = default_viewer(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Tells only whether another argument follows. An option that takes a value accepts
        // whatever comes next, even if it begins with '-'.
        bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << usage_text;
            return 0;
        } else if (arg == "--version") {
            std::cout << "docbuild " << PROJECT_VERSION_STRING << "\n";
            return 0;
        } else if (arg == "--extract") {
            command.extract = true;
        } else if (arg == "--raw") {
            command.input.raw = true;
        } else if (arg == "-o" || arg == "--output") {
            if (!has_value) return usage_error(arg + " needs a file name");
            command.output = argv[++i];
        } else if (arg == "--viewer") {
            if (!has_value) return usage_error("--viewer needs a file name");
            command.viewer = argv[++i];
        } else if (arg == "--colours" || arg == "--colors") {
            // The index moves on only when there is a value, because && skips the right side
            // otherwise; argv is thus not read past its last argument.
            if (!has_value || !parse_colours(argv[++i], command.colours)) {
                return usage_error("--colours needs three hex attributes, for example 1F,1E,70");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to count as an option and falls through to be the input
            // name.
            return usage_error("unknown option " + arg);
        } else if (command.source.empty()) {
            command.source = arg;
        } else {
            return usage_error("more than one input file");
        }
    }
    // These tests wait until the loop is over because the input and the options may come in any
    // order. Both names are needed for extracting as well as for building.
    if (command.source.empty()) return usage_error("no input file");
    if (command.output.empty()) return usage_error("no output file (-o)");
    return command.extract ? extract(command) : build(command);
}
