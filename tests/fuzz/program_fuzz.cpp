// The program reader and the statement loop: any file is read as a program (plain or scrambled,
// by its content) and run for at most 2000 lines (V: routines for 100000 instructions), with keys
// typed whenever it waits for one, until it stops. The run is confined to a scratch folder, as
// --sandbox confines a lesson, and commands are refused, so that no input reaches anything outside.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/cpu/cpu.h"
#include "machine/dos/arena.h"
#include "machine/dos/key_check.h"
#include "machine/machine.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/start_up.h"

namespace {

constexpr int line_budget = 2000;
constexpr int key_budget = 64;
constexpr uint64_t instruction_budget = 100000;  // of each V: routine
constexpr uint16_t area_paragraphs = 0x1000;
// What a user types: letters, digits, Enter, Esc, Bksp, F1, a cursor key, and Ctrl-C last.
constexpr machine::KeyWord typed_keys[] = {0x1E61, 0x0231, 0x1C0D, 0x011B, 0x0E08,
                                           0x3B00, 0x4800, 0x1C0D, 0x2E03};

struct RunStopped {};

std::string folder;
int key_waits = 0;

void type_a_key(uint64_t, bool) {
    if (key_waits >= key_budget) throw RunStopped{};
    machine::push_key(typed_keys[key_waits++ % std::size(typed_keys)]);
}

void stop_run() {
    throw RunStopped{};
}

// What a run wrote (K: records) goes, so that the folder holds only the program.
void empty_folder(bool keep_program = true) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && !(keep_program && name == "FUZZ.PGM"))
            ::unlink((folder + name).c_str());
    }
    ::closedir(dir);
}

// Every process makes its own folder (-fork and -jobs start many), so each one takes it away.
void remove_folder() {
    empty_folder(false);
    ::rmdir(folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char scratch[] = "/tmp/pgmrun-fuzz-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) std::abort();
    folder = std::string(scratch) + "/";
    std::atexit(remove_folder);
    pgmrun::confine_lesson_files(folder);
    pgmrun::commands_refused = true;
    pgmrun::lesson_sandbox = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen((folder + "FUZZ.PGM").c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    machine::host_link() = machine::HostLink{};
    machine::host_link().wait = type_a_key;
    machine::host_link().shutdown = stop_run;
    key_waits = 0;
    machine::MachineConfig config;
    config.clock = machine::ClockSource::virtual_time;
    machine::boot(config);
    machine::cpu_settings().instruction_limit = instruction_budget;
    if (!pgmrun::open_data_segment()) std::abort();
    pgmrun::program = pgmrun::ProgramStore{};
    pgmrun::program.main_program_area = machine::alloc_paragraphs(area_paragraphs);
    pgmrun::program.program_segment = pgmrun::program.main_program_area;
    pgmrun::program.program_capacity = uint16_t(area_paragraphs * 16 - 1);
    pgmrun::program.program_length =
        pgmrun::load_program_file(pgmrun::program.main_program_area, "FUZZ.PGM",
                                  pgmrun::Unscramble::yes, pgmrun::program.program_capacity);
    if (pgmrun::program.program_length == 0 ||
        pgmrun::program.program_length >= pgmrun::program.program_capacity) {
        return 0;
    }
    pgmrun::start_up();
    try {
        pgmrun::Statement statement;
        for (int line = 0; line < line_budget; ++line)
            pgmrun::run_next_line(statement);
    } catch (const RunStopped&) {
    } catch (const machine::DosBreak&) {  // Ctrl-C at a DOS key check ends the run
    }
    empty_folder();
    return 0;
}
