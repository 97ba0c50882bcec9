// docbuild: writes a text document into a copy of the docshow viewer, or reads it back out.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/docbuild/builder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* usage_text =
    "usage: docbuild [--raw] [--colours TEXT,HIGHLIGHT,BAR] [--viewer FILE] INPUT -o OUTPUT\n"
    "       docbuild --extract [--raw] BUILT -o OUTPUT\n"
    "\n"
    "Writes the text file INPUT into a copy of the docshow viewer (by default the docshow next\n"
    "to this program) as the executable OUTPUT. With --extract, writes the document of the\n"
    "built viewer BUILT back into the text file OUTPUT.\n"
    "\n"
    "  --colours T,H,B  default text, highlight and bar attributes in hex (1F,1E,70)\n"
    "  --raw            no markup and no UTF-8: input bytes are document bytes\n"
    "  --viewer FILE    the viewer to copy\n";

struct CommandLine {
    bool extract = false;
    docbuild::InputOptions input;
    docbuild::Colours colours;
    std::string viewer;
    std::string source;
    std::string output;
};

int usage_error(const std::string& message) {
    std::cerr << "docbuild: " << message << "\n" << usage_text;
    return 2;
}

// HEX "," HEX "," HEX, each one or two hex digits, optionally with 0x in front.
bool parse_colours(const std::string& text, docbuild::Colours& colours) {
    uint8_t values[3] = {};
    std::stringstream fields(text);
    std::string field;
    int count = 0;
    while (std::getline(fields, field, ',')) {
        if (count == 3) return false;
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
    colours = {values[0], values[1], values[2]};
    return true;
}

bool read_file(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return !in.bad();
}

// Writes next to the target and renames, so that a failed run leaves no half-written file.
bool write_file(const std::string& path, const std::string& contents, fs::perms perms) {
    std::string temporary = path + ".docbuild-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(contents.data(), std::streamsize(contents.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ignored;
    fs::permissions(temporary, perms, ignored);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string default_viewer(const char* argv0) {
    std::error_code error;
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
    if (!fs::equivalent(output, input, error)) return false;
    std::cerr << "docbuild: " << output << ": the output would replace " << what
              << "; name another file\n";
    return true;
}

// Says what went wrong with a file; gives the exit status of a failed run.
int file_error(const std::string& place_text, const std::string& message) {
    std::cerr << "docbuild: " << place_text << ": " << message << "\n";
    return 1;
}

// A viewer (plain or built) and the place of its document block; false once the reason is said.
bool read_viewer_image(const std::string& path, const char* cannot_read,
                       std::vector<uint8_t>& image, docbuild::BlockPlace& block) {
    std::string contents;
    if (!read_file(path, contents)) {
        file_error(path, cannot_read);
        return false;
    }
    image.assign(contents.begin(), contents.end());
    std::string error;
    if (!docbuild::find_block(image, block, error)) {
        file_error(path, error);
        return false;
    }
    return true;
}

int build(const CommandLine& command) {
    std::string input;
    if (!read_file(command.source, input))
        return file_error(command.source, "cannot read the file");
    docbuild::DocumentText text;
    docbuild::Problem problem;
    std::vector<docbuild::Problem> warnings;
    if (!docbuild::read_document_text(input, command.input, text, problem) ||
        !docbuild::check_document_text(text, problem, warnings)) {
        return file_error(place(command.source, problem.where), problem.message);
    }
    for (const docbuild::Problem& warning : warnings) {
        std::cerr << "docbuild: " << place(command.source, warning.where)
                  << ": warning: " << warning.message << "\n";
    }
    if (replaces(command.output, command.viewer, "the viewer it copies") ||
        replaces(command.output, command.source, "its input text")) {
        return 1;
    }
    std::vector<uint8_t> image;
    docbuild::BlockPlace block;
    if (!read_viewer_image(command.viewer, "cannot read the viewer", image, block)) return 1;
    docbuild::write_block(image, block, text.bytes, command.colours);
    std::error_code ignored;
    fs::perms perms = fs::status(command.viewer, ignored).permissions();
    if (!write_file(command.output, std::string(image.begin(), image.end()), perms)) {
        return file_error(command.output, "cannot write the file");
    }
    return 0;
}

int extract(const CommandLine& command) {
    if (replaces(command.output, command.source, "the viewer it reads")) return 1;
    std::vector<uint8_t> image;
    docbuild::BlockPlace block;
    if (!read_viewer_image(command.source, "cannot read the file", image, block)) return 1;
    std::string text =
        docbuild::write_document_text(docbuild::block_text(image, block), command.input);
    if (!write_file(command.output, text,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read)) {
        return file_error(command.output, "cannot write the file");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine command;
    command.viewer = default_viewer(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << usage_text;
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
            if (!has_value || !parse_colours(argv[++i], command.colours)) {
                return usage_error("--colours needs three hex attributes, for example 1F,1E,70");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (command.source.empty()) {
            command.source = arg;
        } else {
            return usage_error("more than one input file");
        }
    }
    if (command.source.empty()) return usage_error("no input file");
    if (command.output.empty()) return usage_error("no output file (-o)");
    return command.extract ? extract(command) : build(command);
}
