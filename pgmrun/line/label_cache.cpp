// The label cache: label lines entered as they are first read, and the lookup that turns a
// label reference in the program text into a compiled two-byte reference.
#include <cstring>
#include <string>

#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"

namespace pgmrun {

LabelCacheState label_cache;
JumpState jumps;

namespace {

constexpr uint16_t cache_bytes = 5010;
constexpr uint16_t entry_bytes = 10;
constexpr uint16_t entry_offset_field = 8;  // the name field is 8 bytes, then the offset word
// A new entry is accepted while the top lies below this distance from the block start.
constexpr uint16_t cache_limit = 4990;
constexpr uint8_t compiled_mark = compiled_label_mark;
constexpr uint8_t compiled_fill = compiled_label_fill;
constexpr uint8_t index_bias = 32;
// Only the first entries of a section get compiled references (index bytes 32 to 231).
constexpr uint16_t compiled_entries = 200;

uint16_t entry_address(uint16_t index) {
    return uint16_t(label_cache.base + index * entry_bytes);
}

bool names_equal(uint16_t entry, const uint8_t* name) {
    const uint8_t* stored = near_ptr(entry);
    for (uint8_t i = 0; i < label_chars; ++i) {
        if (stored[i] != name[i]) return false;
        if (name[i] == 0) return true;
    }
    return name[label_chars] == 0;
}

// Writes the compiled reference over the first two characters of the name just read, in the
// program text held in memory (the copy in the line buffer stays as it is).
void compile_reference(uint16_t index) {
    const uint16_t line_start = layout::line_buffer;
    if (jumps.label_name_pos < line_start ||
        jumps.label_name_pos + 2 > line_start + layout::line_buffer_size) {
        return;
    }
    const uint16_t at = uint16_t(program.line_offset + (jumps.label_name_pos - line_start));
    machine::write_byte(program.program_segment, at, compiled_mark);
    machine::write_byte(program.program_segment, uint16_t(at + 1), uint8_t(index + index_bias));
}

}  // namespace

void init_labels() {
    label_cache.block = heap_alloc(cache_bytes);
    label_cache.base = label_cache.block;
    label_cache.top = label_cache.block;
    jumps = JumpState{};
    use_depth = 0;
    set_near_byte(layout::label_text, 0);
    set_near_byte(layout::wanted_label, 0);
    set_near_byte(layout::entry_label, 0);
}

// *NAME, or * followed by a blank or the line end (a bare star line)
void define_label() {
    ++scan;
    const uint8_t c = scan_char();
    set_near_byte(layout::label_text, 0);
    if (c == ' ' || c == 0) {
        jumps.star_line = program.line_offset;
        return;
    }
    read_label();
    if (program.line_offset < jumps.scan_limit) return;

    const uint16_t entry = label_cache.top;
    std::memset(near_ptr(entry), 0, entry_offset_field);
    const uint8_t* name = near_ptr(layout::label_text);
    for (uint8_t i = 0; i < stored_label_chars && name[i] != 0; ++i) {
        set_near_byte(uint16_t(entry + i), name[i]);
    }
    set_near_word(uint16_t(entry + entry_offset_field), program.line_offset);

    if (label_cache.top < label_cache.block + cache_limit) {
        label_cache.top = uint16_t(label_cache.top + entry_bytes);
    } else {
        report_error(message::lspace);
    }
}

// NAME (up to 8 letters and digits), or a compiled reference: 0xFD, index, any 0xFB bytes
bool read_label() {
    uint8_t c = scan_char();
    if (c == compiled_mark) {
        set_near_byte(layout::label_text, c);
        set_near_byte(layout::label_text + 1, scan_char_at(1));
        set_near_byte(layout::label_text + 2, 0);
        scan = past_compiled_reference(scan);
        return true;
    }
    if (!is_label_char(c)) return false;

    jumps.label_name_pos = scan;
    scan = uint16_t(scan + copy_label_name(near_ptr(scan), near_ptr(layout::label_text)));
    return true;
}

uint16_t past_compiled_reference(uint16_t at) {
    at = uint16_t(at + 2);
    while (near_byte(at) == compiled_fill)
        ++at;
    return at;
}

uint16_t compiled_label_offset(uint8_t index_byte) {
    return near_word(
        uint16_t(entry_address(uint16_t(index_byte - index_bias)) + entry_offset_field));
}

uint16_t find_label() {
    const uint8_t* name = near_ptr(layout::label_text);
    if (name[0] == compiled_mark) return compiled_label_offset(name[1]);
    uint16_t index = 0;
    for (uint16_t entry = label_cache.base; entry < label_cache.top;
         entry = uint16_t(entry + entry_bytes), ++index) {
        if (!names_equal(entry, name)) continue;
        if (!conditions.borrowed_line_flag && name[1] != 0 && index < compiled_entries) {
            compile_reference(index);
        }
        return near_word(uint16_t(entry + entry_offset_field));
    }
    return 0xFFFF;
}

std::string compiled_label_name(uint8_t index_byte) {
    const uint16_t entry = entry_address(uint16_t(index_byte - index_bias));
    if (index_byte < index_bias || entry >= label_cache.top) return {};
    const char* name = reinterpret_cast<const char*>(near_ptr(entry));
    return std::string(name, strnlen(name, stored_label_chars));
}

void empty_label_section() {
    label_cache.top = label_cache.base;
}

}  // namespace pgmrun
