// F: with j: a whole file read into a variable, a string in the data segment or, with x, a far
// block of its own in DOS memory; the name it was loaded under is kept with it, so that loading
// the same file again is passed over.
//
// The layout, which pictures, sprite sets and fonts are read from:
// - a string variable (type 3): its block (`value`) starts with the 16-byte name header, the
//   name of at most 15 characters and a NUL; the file's bytes start at `data`, the first 16-byte
//   boundary at least 16 bytes into the block, and a NUL follows the last of `size` bytes;
// - a far block (type 4): `data` is the DOS segment of the block, whose offset 0 holds the
//   first 16 characters of the name (NUL-terminated when shorter) and offset 16 the file's
//   bytes; `size` is their count and `value` is 0;
// - a file of 512, 1024 or 2048 bytes gets the 2218-byte area of a sprite set: `size` is 2218
//   and the bytes after the file's are 0.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/read_up_to.h"
#include "pgmrun/statements/file_statement.h"
#include "pgmrun/values/named_file.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

constexpr uint16_t extra_bytes = 32;  // the header and the alignment of the data behind it
constexpr int32_t file_bytes_max = 32767;
constexpr uint16_t sprite_set_bytes = 2218;
constexpr uint16_t paragraph = 16;
constexpr size_t read_piece = 4096;
constexpr uint16_t attempts_record = 1;  // %a

struct Loaded {
    uint16_t value = 0;  // near block of a string, 0 for a far block
    uint16_t data = 0;   // near offset of a string's bytes, the segment of a far block
};

uint16_t area_for(int32_t file_size) {
    if (file_size == 512 || file_size == 1024 || file_size == 2048) return sprite_set_bytes;
    return uint16_t(file_size);
}

// The name the statement gave, up to a NUL in it.
std::string name_of(StringRef s) {
    const uint8_t* text = near_ptr(s.text);
    const size_t length = length_of(s);
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(text, 0, length));
    return std::string(reinterpret_cast<const char*>(text), nul ? size_t(nul - text) : length);
}

// True when the variable holds data loaded under `name`, compared without regard to case as
// names are resolved, and the data does not start with a NUL. A name too long for the header
// cannot be told from another one that starts alike: its file is read again.
bool loaded_under(uint16_t record, const std::string& name) {
    char header[loaded_name_bytes + 1] = {};
    uint8_t first_byte = 0;
    size_t header_holds = loaded_name_bytes;
    if (record_type(record) == var_type::string) {
        std::memcpy(header, near_ptr(record_value(record)), loaded_name_bytes - 1);
        first_byte = near_byte(record_data(record));
        header_holds = loaded_name_bytes - 1;
    } else if (record_type(record) == var_type::far_block) {
        machine::copy_from_far(header, record_data(record), 0, loaded_name_bytes);
        first_byte = machine::read_byte(record_data(record), loaded_name_bytes);
    } else {
        return false;
    }
    return name.size() <= header_holds && first_byte != 0 && strcasecmp(header, name.c_str()) == 0;
}

Loaded allocate(bool far, uint16_t area) {
    if (far) {
        const uint16_t paragraphs = uint16_t((area + extra_bytes) / paragraph);
        const uint16_t segment = machine::alloc_paragraphs(paragraphs);
        if (segment != 0) machine::fill_far(segment, 0, 0, uint32_t{paragraphs} * paragraph);
        return {0, segment};
    }
    const uint16_t block = heap_alloc(uint16_t(area + extra_bytes));
    if (block == 0) return {};
    std::memset(near_ptr(block), 0, size_t(area) + extra_bytes);
    return {block, uint16_t((block + loaded_name_bytes + paragraph - 1) & ~(paragraph - 1))};
}

// Up to `count` bytes of the file from its start, behind the header.
void read_into(int fd, bool far, const Loaded& at, int32_t count) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    if (!far) {
        read_up_to(fd, near_ptr(at.data), size_t(count));
        return;
    }
    uint8_t piece[read_piece];
    for (uint32_t done = 0; done < uint32_t(count);) {
        const size_t got = read_up_to(fd, piece, std::min(read_piece, size_t(count) - done));
        if (got == 0) return;
        machine::copy_to_far(at.data, uint16_t(loaded_name_bytes + done), piece, uint32_t(got));
        done += uint32_t(got);
    }
}

void write_header(bool far, const Loaded& at, const std::string& name) {
    if (far) {
        machine::copy_to_far(at.data, 0, name.data(),
                             uint32_t(std::min<size_t>(name.size(), loaded_name_bytes)));
    } else {
        std::memcpy(near_ptr(at.value), name.data(),
                    std::min<size_t>(name.size(), loaded_name_bytes - 1));
    }
}

void close_named_file() {
    ::close(named_file_handle);
    named_file_handle = -1;
}

}  // namespace

// variable separator name-expression: Fj: pic$, "house.pic"   Fxj: pic, "house.pic"
void load_file_variable(const Statement& statement) {
    const bool far = statement.modifiers.x_flag;
    skip_spaces();
    const Lookup found = read_variable(false);
    if (found == Lookup::failed) return;
    const EvalEntry entry = found == Lookup::found ? top_entry() : EvalEntry{};
    // %a keeps its slot for the attempts, and a slice of %b is no variable (%b itself is a
    // string without room for a name, as one made by D: is).
    if (found == Lookup::none || entry.kind != entry_kind::variable ||
        entry.var_ref == record_offset(attempts_record)) {
        report_error(message::variable);
        return;
    }
    const uint16_t record = entry.var_ref;
    --values.stack_depth;
    skip_spaces();
    if (scan_char() != 0) ++scan;
    if (!eval_expr()) {
        report_error(message::open);
        return;
    }
    const StringRef requested = pop_string();
    const std::string name = name_of(requested);
    if (record_type(record) == var_type::string &&
        record_data(record) - record_value(record) < loaded_name_bytes) {
        report_error(message::conflict);
        return;
    }
    if (loaded_under(record, name)) return;

    // What the variable holds stays until the new file is known to be there and to fit.
    push_string(requested.text, requested.length);
    const int64_t file_size = open_named_file(true);
    if (file_size < 0) {
        report_error(message::file);
        return;
    }
    if (file_size > file_bytes_max) {
        close_named_file();
        report_error(message::file);
        return;
    }
    const uint16_t area = area_for(file_size);
    const bool had_storage = record_type(record) != var_type::number;
    Loaded at = allocate(far, area);
    if (had_storage) release_storage(record);
    // The old storage may be what the new data needs.
    if (at.data == 0 && had_storage) at = allocate(far, area);
    if (at.data == 0) {
        if (had_storage) give_number_storage(record);
        close_named_file();
        report_error(message::xspace);
        return;
    }
    read_into(named_file_handle, far, at, file_size);
    close_named_file();
    write_header(far, at, name);
    set_record(record, far ? var_type::far_block : var_type::string, at.value, at.data, area);
}

}  // namespace pgmrun
