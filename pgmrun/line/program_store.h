// The program store: the text of the running program and the line fetch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pgmrun {

inline constexpr uint16_t line_chars_max = 258;  // a line has at most this many characters

struct ProgramStore {
    uint16_t main_program_area = 0;  // segment of the block allocated at start-up
    uint16_t program_segment = 0;    // segment of the program being run
    uint16_t program_capacity = 0;   // largest program in bytes
    uint16_t program_length = 0;
    uint16_t line_offset = 0;  // offset of the line now in the line buffer
    uint16_t next_line_offset = 0;
    bool end_of_program = false;
};

extern ProgramStore program;

// How a program file's bytes are read: the default picks by content (see load_program_file).
enum class Unscramble { no, yes };
enum class ScrambleChoice { by_content, force_plain, force_scrambled };
extern ScrambleChoice scramble_choice;  // --plain / --scrambled

// Reads up to max_bytes of the file and unscrambles it when asked (subject to scramble_choice);
// empty when the file cannot be opened or is empty. The name is a DOS name: case-insensitive,
// backslashes as separators.
std::vector<uint8_t> read_program_file(const std::string& name, Unscramble unscramble,
                                       uint16_t max_bytes);
// The same into offset 0 of `segment`: the number of bytes, 0 when there are none.
uint16_t load_program_file(uint16_t segment, const std::string& name, Unscramble unscramble,
                           uint16_t max_bytes);
// The name itself when it exists, else the first PIPATH-style candidate that exists, else the
// name itself.
std::string find_on_path(const std::string& name, const char* variable_name);
uint16_t read_decimal(const char* text);
// Bytes of the text at offset 0 of `segment` before its first zero, at most `max_length`.
uint16_t far_text_length(uint16_t segment, uint16_t max_length);

void fetch_line();

// A line run from its decoded form leaves its text out of the line buffer until something reads
// it there: `text` (the line's `length` characters, as the fetch would have copied them, kept by
// the caller until the next line) is written there on the first call of ensure_line_text, which
// the error report makes too. The next fetch forgets a text not yet written.
void defer_line_text(const uint8_t* text, uint16_t length);
void ensure_line_text();

// The name of the program file last loaded into a segment (as the file is named, without its
// directories), for what pgmrun writes about the run; empty for none.
void name_program(uint16_t segment, const std::string& name);
const std::string& program_name(uint16_t segment);

// The byte that ends a line as an editor counts the lines of a program text, for the line
// numbers that pgmrun writes: the line feed, or in a text without one, the carriage return.
inline uint8_t counted_line_end(const uint8_t* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\n') return '\n';
    }
    return '\r';
}

}  // namespace pgmrun
