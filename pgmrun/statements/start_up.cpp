// Start-up: the command line, the program area and the program loaded, the interpreter's state set.
#include "pgmrun/statements/start_up.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios/bios_data.h"
#include "machine/bios/time_of_day.h"
#include "machine/dos/arena.h"
#include "machine/dos/process.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/pc/read_up_to.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/screen/font.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprites.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/file_statement.h"
#include "pgmrun/statements/font_variable.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/author_text.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint16_t max_paragraphs = 4096;
constexpr uint16_t zero_size_paragraphs = 2112;
constexpr uint16_t fallback_capacity = 8192;
constexpr uint16_t fallback_bytes = 8224;

// Exit statuses of a run that cannot start, for the shell and scripts that call pgmrun.
constexpr int status_cannot_start = 1;
constexpr int status_usage = 2;

// The message goes to standard output, where DOS programs and their callers read it; the
// explanation, for the person at the keyboard, to standard error after it.
[[noreturn]] void stop_at_start(std::string_view message, int status = status_cannot_start,
                                const std::string& explanation = {}) {
    machine::console_write(message);
    std::fputs(explanation.c_str(), stderr);
    machine::terminate(status);
}

// The calling program's text arrives on standard input; it is put where the calling program
// said it lies, so that the copy below sees the same bytes. A terminal on standard input hands
// nothing over (the numbers were typed at a prompt): memory stays as it is rather than the
// start waiting for keys.
void receive_handed_over_text(uint16_t segment, uint16_t offset, uint16_t length) {
    if (::isatty(STDIN_FILENO)) return;
    std::vector<uint8_t> text(length);
    size_t count = read_up_to(STDIN_FILENO, text.data(), text.size());
    machine::copy_to_far(segment, offset, text.data(), uint32_t(count));
}

void load_in_memory(char** argv) {
    uint16_t segment = read_decimal(argv[1]);
    uint16_t offset = read_decimal(argv[2]);
    uint16_t length = read_decimal(argv[3]);
    receive_handed_over_text(segment, offset, length);
    name_program(program.main_program_area, "(handed over)");
    if (length < program.program_capacity) {
        machine::copy_far(program.main_program_area, 0, segment, offset, length);
        program.program_length = far_text_length(program.main_program_area, length);
    } else {
        program.program_length = length;
    }
}

// What a newcomer would otherwise have to guess after each message.
std::string missing_name_explanation() {
    // "Type KELPO" ends without a line end: on a terminal the usage would follow it on its row.
    return std::string(::isatty(STDERR_FILENO) ? "\n" : "") + "Usage: " + usage +
           "\nTry 'pgmrun --help'.\n";
}

std::string too_long_explanation(const CommandLine& line, const char* name_argument) {
    std::string area = " is too long for the program area of " +
                       std::to_string(program.program_capacity) + " bytes";
    if (line.in_memory) return "pgmrun: the text handed over" + area + "\n";
    return "pgmrun: " + std::string(name_argument) + ".PGM" + area +
           " (a SIZE of 1 to 8 after the name makes it 8 to 64 KiB)\n";
}

// The prompt shows the statement line as the author wrote it, not with the references that
// running it put into the text.
void show_error_prompt_as_written(const char* heading, const char* program_line) {
    if (program_line == nullptr) {
        show_error_prompt(heading, nullptr);
        return;
    }
    const std::string written = author_text(reinterpret_cast<const uint8_t*>(program_line));
    show_error_prompt(heading, written.c_str());
}

// The folder of the file a DOS name resolves to, with its '/'; empty for the current one.
std::string folder_of(const std::string& dos_name) {
    const std::string path = resolve_dos_path(dos_name);
    return path.substr(0, path.rfind('/') + 1);
}

// Why a file that is there holds no program that could be read; empty when nothing is there.
std::string unreadable_reason(const std::string& dos_name) {
    const std::string path = resolve_dos_path(dos_name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "";
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    uint8_t byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    const int read_errno = errno;
    ::close(fd);
    return got < 0 ? std::strerror(read_errno) : "it is empty";
}

void load_from_file(const char* name_argument) {
    std::string file_name = std::string(name_argument) + ".PGM";
    uint16_t area = program.main_program_area;
    std::string found = file_name;
    program.program_length =
        load_program_file(area, found, Unscramble::yes, program.program_capacity);
    if (program.program_length == 0) {
        found = find_on_path(file_name, "PIPATH");
        program.program_length =
            load_program_file(area, found, Unscramble::yes, program.program_capacity);
    }
    if (program.program_length == 0) {
        stop_at_start("Not found\n", status_cannot_start,
                      not_found_explanation(name_argument, file_name));
    }
    if (lesson_sandbox) confine_lesson_files(folder_of(found));
}

}  // namespace

std::string not_found_explanation(std::string_view name_argument, const std::string& file_name,
                                  std::string_view command) {
    // A shell completes the file's whole name; the name of a program is given without .PGM.
    if (name_argument.size() > 4 &&
        strncasecmp(name_argument.data() + name_argument.size() - 4, ".pgm", 4) == 0) {
        return "pgmrun: give the name without .PGM: " + std::string(command) + " " +
               std::string(name_argument.substr(0, name_argument.size() - 4)) + "\n";
    }
    std::string found = find_on_path(file_name, "PIPATH");
    const char* pipath = std::getenv("PIPATH");
    if (std::string reason = unreadable_reason(found); !reason.empty()) {
        return "pgmrun: " + found + " cannot be read: " + reason + "\n";
    }
    if (pipath != nullptr && *pipath != '\0') {
        return "pgmrun: no " + file_name + " in the current directory nor along PIPATH (" + pipath +
               ")\n";
    }
    return "pgmrun: no " + file_name +
           " in the current directory, and PIPATH names no other directories\n";
}

bool lesson_sandbox = false;
uint8_t machine_id = 0;

// NAME [SIZE] | SEGMENT OFFSET LENGTH
CommandLine read_command_line(int argc, char** argv) {
    CommandLine line;
    line.in_memory = argc >= 4 && argv[1][0] >= '0' && argv[1][0] <= '9';
    if (!line.in_memory && argc >= 3) {
        uint16_t paragraphs = uint16_t((uint8_t(argv[2][0]) & 0x0F) * 512);
        if (paragraphs > max_paragraphs) paragraphs = max_paragraphs;
        if (paragraphs == 0) paragraphs = zero_size_paragraphs;
        line.paragraphs = paragraphs;
    }
    return line;
}

bool allocate_program_area(uint16_t paragraphs) {
    uint16_t segment = machine::alloc_paragraphs(paragraphs);
    if (segment != 0) {
        program.main_program_area = segment;
        program.program_capacity = uint16_t(uint32_t{paragraphs} * 16 - 1);
        return true;
    }
    uint16_t block = heap_alloc(fallback_bytes);
    if (block == 0) return false;
    program.main_program_area = uint16_t(data_segment.segment + (block + 15) / 16);
    program.program_capacity = fallback_capacity;
    return true;
}

void run_interpreter(int argc, char** argv) {
    if (!open_data_segment()) stop_at_start("RAM too small\n");
    CommandLine line = read_command_line(argc, argv);
    if (!allocate_program_area(line.paragraphs)) stop_at_start("RAM too small\n");
    if (argc < 2) stop_at_start("Type KELPO        ", status_usage, missing_name_explanation());
    program.program_segment = program.main_program_area;
    if (line.in_memory) {
        load_in_memory(argv);
        if (lesson_sandbox) confine_lesson_files("");
    } else {
        load_from_file(argv[1]);
    }
    if (program.program_length >= program.program_capacity) {
        stop_at_start("Prog too long\n", status_cannot_start, too_long_explanation(line, argv[1]));
    }
    start_up();
    run_program();
}

void start_up() {
    machine_id = machine::read_byte(machine::rom::segment, machine::rom::machine_id);
    calibrate_speed(machine_id);
    program.next_line_offset = 0;
    program.end_of_program = false;
    jumps = JumpState{};
    conditions = ConditionState{};
    file_direction = 0;
    reset_file_statements();
    options = ProgramOptions{};
    init_values();
    init_labels();
    init_variable_table();
    set_near_byte(layout::answer_buffer, 0);
    init_record_file_name();
    rng_state = uint32_t(int32_t(int16_t(machine::clock_ticks() & 0xFFFF)));
    key_translation = 0;
    keys_untranslated = false;
    init_screen();
    font_data_held = font_variable_unchanged;
    set_error_prompt(show_error_prompt_as_written);
    init_decoded_lines();
    pen = PenState{};
    sprites = SpriteSelection{};
    reset_screen_snapshot();
    screen_readings = ScreenReadings{get_key_no_cursor, &screen.cursor_col, &screen.cursor_row,
                                     &pen.pen_x,        &pen.pen_y,         &screen.video_mode};
}

}  // namespace pgmrun
