// F: the data file, the memory file and files loaded whole into variables; the pieces of the
// statement and the state they keep from one F: to the next.
#pragma once

#include <cstdint>
#include <string>

#include "pgmrun/line/statement.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// What a read gives for the bytes past the end of the data file or the memory file.
constexpr uint8_t past_end_byte = 0xFF;

// The header of the name a file was loaded under, in front of the file's bytes (see
// load_file_variable.cpp for the layout of a loaded variable).
constexpr uint16_t loaded_name_bytes = 16;

// The one data file of F: with x. The DOS device names PRN and LPT1 stand for the printer port
// and NUL for a device that takes everything and gives nothing; any other name is a host file,
// written through without a buffer, so that a byte is in the file when its statement ends.
enum class DataFileKind : uint8_t { file, printer, nul };
struct DataFile {
    bool file_is_open = false;
    DataFileKind kind = DataFileKind::file;
    int file_handle = -1;  // host file descriptor of a file
};
extern DataFile data_file;

// The memory file of F: with x and h: a DOS block made once and kept for the whole run.
struct MemoryFile {
    uint16_t ram_file_segment = 0;  // 0 while there is none
    float ram_file_size = 0;        // bytes, as the expression gave it
};
extern MemoryFile memory_file;

// Fx: name   An empty name only closes the file that is open.
void open_data_file();
void close_data_file();
// Moves to a byte position; false (nothing moved) for one outside 0 .. 2^31 - 1.
bool seek_data_file(double position);
// Writes the text at the position sought; false when it was not all written, which leaves
// the bytes of the file as they were before.
bool write_data_file(StringRef text);
// Reads up to `count` bytes from the position sought into near memory at `into`; the count
// read, 0 on an error.
uint16_t read_data_file(uint16_t into, uint16_t count);

// Fxh: size
void create_memory_file();
// The memory file's side of a transfer at `position`, false (reported) when it is out of bounds.
// A write copies `count` bytes: those of the `held` bytes at `text` in near memory, then NUL
// bytes for any beyond them. A read copies `count` bytes into near memory at `into`, 0xFF for
// those past the end of the memory file.
bool write_memory_file(double position, uint16_t text, uint16_t held, int32_t count);
bool read_memory_file(double position, uint16_t into, uint16_t count);

// Fj: variable, name   Fxj: variable, name
void load_file_variable(const Statement& statement);

// Start-up: no data file (one left open is closed), no memory file.
void reset_file_statements();

}  // namespace pgmrun
