// The program store: loading program files, finding them on PIPATH, fetching lines.
#include "pgmrun/line/program_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/hardware/memory.h"
#include "pgmrun/line/scramble.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/pc/read_up_to.h"

namespace pgmrun {

namespace {

bool should_unscramble(const std::vector<uint8_t>& bytes, size_t count) {
    switch (scramble_choice) {
        case ScrambleChoice::force_plain:
            return false;
        case ScrambleChoice::force_scrambled:
            return true;
        case ScrambleChoice::by_content:
            break;
    }
    return !pgmrun::reads_as_plain(bytes.data(), count);
}

// Eight bytes are looked at together: a byte below 0x20 is one whose subtraction borrows while
// its top bit is clear, and the lowest such byte is the first one (a borrow only runs upwards
// from it). Non-zero when the word holds a control character.
uint64_t control_bytes(uint64_t word) {
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t ones = 0x0101010101010101;
    constexpr uint64_t tops = 0x8080808080808080;
    return (word - ones * 0x20) & ~word & tops;
}

// Bytes before the first control character (the line end), at most `count`.
uint16_t text_length(const uint8_t* text, uint16_t count) {
    uint16_t i = 0;
    for (; i + 8 <= count; i = uint16_t(i + 8)) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        uint64_t below = control_bytes(word);
        if (below != 0) return uint16_t(i + std::countr_zero(below) / 8);
    }
    while (i < count && text[i] >= 0x20)
        ++i;
    return i;
}

// As text_length, and copies exactly those bytes to `line` as they are read, in words: a string
// move of a variable length starts slowly, and lines are short.
uint16_t copy_line(uint8_t* line, const uint8_t* text, uint16_t count) {
    uint16_t i = 0;
    for (; i + 8 <= count; i = uint16_t(i + 8)) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        uint64_t below = control_bytes(word);
        if (below == 0) {
            std::memcpy(line + i, &word, 8);
            continue;
        }
        const uint16_t length = uint16_t(i + std::countr_zero(below) / 8);
        if (length >= 8) {
            // The last word ends with the line and may cover bytes already copied.
            std::memcpy(line + length - 8, text + length - 8, 8);
        } else {
            for (uint16_t k = 0; k < length; ++k)
                line[k] = text[k];
        }
        return length;
    }
    for (; i < count && text[i] >= 0x20; i = uint16_t(i + 1))
        line[i] = text[i];
    return i;
}

void end_line_copy(uint8_t* line, uint16_t length) {
    line[length] = 0;
    line[length + 1] = 0;
    line[line_chars_max] = 0;
}

// The line at an offset where the program wraps round its segment or the 1 MiB: byte by byte.
void fetch_wrapped_line(uint8_t* line, uint16_t available) {
    ProgramStore& p = program;
    auto byte_at = [&](uint16_t i) {
        return machine::read_byte(p.program_segment, uint16_t(p.line_offset + i));
    };
    uint16_t limit = std::min(line_chars_max, available);
    uint16_t length = 0;
    while (length < limit && byte_at(length) >= 0x20)
        ++length;
    machine::copy_from_far(line, p.program_segment, p.line_offset, length);
    end_line_copy(line, length);
    uint16_t next = length;
    while (next < available && byte_at(next) >= 0x20)
        ++next;
    while (next < available && byte_at(next) < 0x20)
        ++next;
    p.next_line_offset = uint16_t(p.line_offset + next);
}

}  // namespace

ProgramStore program;
ScrambleChoice scramble_choice = ScrambleChoice::by_content;

namespace {

struct DeferredLine {
    const uint8_t* text = nullptr;
    uint16_t length = 0;
};
DeferredLine deferred_line;

// Few segments ever hold a program: the program area and the blocks of programs entered by U:.
std::vector<std::pair<uint16_t, std::string>> program_names;

}  // namespace

void name_program(uint16_t segment, const std::string& name) {
    for (auto& [named, text] : program_names) {
        if (named == segment) {
            text = name;
            return;
        }
    }
    program_names.emplace_back(segment, name);
}

const std::string& program_name(uint16_t segment) {
    static const std::string none;
    for (const auto& [named, text] : program_names) {
        if (named == segment) return text;
    }
    return none;
}

std::vector<uint8_t> read_program_file(const std::string& name, Unscramble unscramble,
                                       uint16_t max_bytes) {
    std::vector<uint8_t> bytes;
    if (name.empty()) return bytes;
    int fd = open_lesson_file(name, O_RDONLY);
    if (fd < 0) return bytes;
    bytes.resize(max_bytes);
    size_t count = read_up_to(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(count);
    if (unscramble == Unscramble::yes && count >= 2 && should_unscramble(bytes, count)) {
        pgmrun::unscramble(bytes.data(), count);
    }
    return bytes;
}

uint16_t load_program_file(uint16_t segment, const std::string& name, Unscramble unscramble,
                           uint16_t max_bytes) {
    std::vector<uint8_t> bytes = read_program_file(name, unscramble, max_bytes);
    if (bytes.empty()) return 0;
    machine::copy_to_far(segment, 0, bytes.data(), uint32_t(bytes.size()));
    const std::string path = resolve_dos_path(name);
    name_program(segment, path.substr(path.find_last_of('/') + 1));
    return uint16_t(bytes.size());
}

// The variable's value: directory {';' directory}
std::string find_on_path(const std::string& name, const char* variable_name) {
    // A lesson confined to its folder finds its files there only.
    if (dos_file_exists(name) || lesson_folder_only()) return name;
    const char* value = std::getenv(variable_name);
    if (value == nullptr) return name;
    const char* element = value;
    while (*element != '\0') {
        const char* end = std::strchr(element, ';');
        if (end == nullptr) end = element + std::strlen(element);
        // An empty element names no directory (DOS would make it the root of the drive).
        if (end > element) {
            std::string candidate(element, end);
            if (candidate.back() != '\\') candidate += '\\';
            candidate += name;
            if (dos_file_exists(candidate)) return candidate;
        }
        element = *end == ';' ? end + 1 : end;
    }
    return name;
}

// {digit}
uint16_t read_decimal(const char* text) {
    uint16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = uint16_t(value * 10 + (*text - '0'));
    return value;
}

uint16_t far_text_length(uint16_t segment, uint16_t max_length) {
    uint16_t length = 0;
    while (length < max_length && machine::read_byte(segment, length) != 0)
        ++length;
    return length;
}

void defer_line_text(const uint8_t* text, uint16_t length) {
    deferred_line = {text, length};
}

void ensure_line_text() {
    if (deferred_line.text == nullptr) return;
    uint8_t* line = near_ptr(layout::line_buffer);
    std::memcpy(line, deferred_line.text, deferred_line.length);
    end_line_copy(line, deferred_line.length);
    deferred_line = {};
}

void fetch_line() {
    deferred_line = {};
    ProgramStore& p = program;
    p.line_offset = p.next_line_offset;
    if (p.line_offset >= p.program_length) {
        p.end_of_program = true;
        return;
    }
    scan = layout::line_buffer;
    uint8_t* line = near_ptr(layout::line_buffer);
    uint16_t available = uint16_t(p.program_length - p.line_offset);
    const uint8_t* text = machine::contiguous(p.program_segment, p.line_offset, available);
    if (text == nullptr) {
        fetch_wrapped_line(line, available);
        return;
    }
    uint16_t limit = std::min(line_chars_max, available);
    // Only the line itself is copied: what lies behind its end is never read.
    uint16_t length = copy_line(line, text, limit);
    end_line_copy(line, length);
    // A line longer than the buffer is cut: its rest is not read as a line of its own.
    uint16_t next = length;
    if (next == limit) next = uint16_t(next + text_length(text + next, uint16_t(available - next)));
    while (next < available && text[next] < 0x20)
        ++next;
    p.next_line_offset = uint16_t(p.line_offset + next);
}

}  // namespace pgmrun
