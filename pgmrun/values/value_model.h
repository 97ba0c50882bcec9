// The layouts of the value areas in the data segment and the state shared by the evaluator,
// the variable table and the C: and D: statements.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace entry_kind {
constexpr uint8_t variable = 0;
constexpr uint8_t number = 1;
constexpr uint8_t string = 3;
}  // namespace entry_kind

namespace var_type {
constexpr uint8_t number = 1;
constexpr uint8_t array = 2;
constexpr uint8_t string = 3;
constexpr uint8_t far_block = 4;
}  // namespace var_type

namespace limits {
constexpr uint16_t number_slots = 311;
constexpr uint16_t variable_slot_end = 299;  // numeric variables use slots 1..298
constexpr uint16_t temp_slot_end = 309;      // temporaries use slots up to 308
constexpr uint16_t parking_slot = 310;       // never handed out; see give_number_storage
constexpr uint16_t temp_gap = 10;            // temporaries start this many slots above variables
constexpr uint16_t variable_records = 281;
constexpr uint16_t table_full = 279;  // user variables are records 2..278
constexpr uint16_t first_user_record = 2;
constexpr uint16_t rewrite_record_end = 220;  // records that fit the one-byte reference
constexpr uint16_t eval_entries = 21;
constexpr uint16_t scratch_spare = 16;
constexpr uint16_t string_capacity_max = 39200;
constexpr uint16_t array_index_max = 9800;
constexpr uint16_t answer_capacity = 256;
constexpr int16_t no_integer = -9999;
}  // namespace limits

// Bytes written into the program text in place of a variable name that has been found.
namespace reference_byte {
constexpr uint8_t variable = 0xFA;
constexpr uint8_t filler = 0xFB;
constexpr uint8_t index_bias = 32;
}  // namespace reference_byte

// EvalEntry in the data segment, 10 bytes: var_ref, text, number, length, kind, one pad byte.
namespace entry_field {
constexpr uint16_t var_ref = 0;
constexpr uint16_t text = 2;
constexpr uint16_t number = 4;
constexpr uint16_t length = 6;
constexpr uint16_t kind = 8;
constexpr uint16_t bytes = 10;
}  // namespace entry_field

// Variable record in the data segment, 14 bytes: name[7], var_type, value, data, size.
namespace record_field {
constexpr uint16_t name = 0;
constexpr uint16_t name_bytes = 7;
constexpr uint16_t var_type = 7;
constexpr uint16_t value = 8;
constexpr uint16_t data = 10;
constexpr uint16_t size = 12;
constexpr uint16_t bytes = 14;
}  // namespace record_field

struct EvalEntry {
    uint16_t var_ref = 0;  // near offset of a Variable record
    uint16_t text = 0;
    uint16_t number = 0;  // near offset of a 32-bit float
    int16_t length = 0;
    uint8_t kind = entry_kind::variable;
};

struct ValueAreas {
    uint16_t number_store = 0;  // slot 0
    uint16_t scratch_start = 0;
    uint16_t scratch_end = 0;  // end of the usable part; the spare bytes follow
    uint16_t scratch_ptr = 0;
    uint16_t variable_table = 0;  // record 0
    uint16_t eval_stack = 0;      // entry 0
    uint16_t stack_depth = 0;     // entries in use; the next push goes to this index
    uint16_t next_number_slot = 1;
    uint16_t temp_number = 1 + limits::temp_gap;
    uint16_t temp_base = 1 + limits::temp_gap;  // the first temporary of this statement
    uint16_t next_variable = limits::first_user_record;
    bool assign_target_mode = false;
};

extern ValueAreas values;

inline uint16_t slot_offset(uint16_t slot) {
    return uint16_t(values.number_store + slot * 4);
}
inline uint16_t record_offset(uint16_t index) {
    return uint16_t(values.variable_table + index * record_field::bytes);
}
inline uint16_t record_index(uint16_t record) {
    return uint16_t((record - values.variable_table) / record_field::bytes);
}
inline uint8_t record_type(uint16_t record) {
    return near_byte(record + record_field::var_type);
}
inline uint16_t record_value(uint16_t record) {
    return near_word(record + record_field::value);
}
inline uint16_t record_data(uint16_t record) {
    return near_word(record + record_field::data);
}
inline uint16_t record_size(uint16_t record) {
    return near_word(record + record_field::size);
}
void set_record(uint16_t record, uint8_t type, uint16_t value, uint16_t data, uint16_t size);

// A variable's storage as it stands: what takes its data from a variable (a sprite set, a font)
// compares it again later, to learn whether the variable has been given other storage since.
struct VariableStorage {
    uint16_t record = 0;
    uint8_t type = 0;
    uint16_t data = 0;
    uint16_t size = 0;
    bool operator==(const VariableStorage&) const = default;
};
inline VariableStorage storage_of(uint16_t record) {
    return {record, record_type(record), record_data(record), record_size(record)};
}

inline uint16_t entry_offset(uint16_t index) {
    return uint16_t(values.eval_stack + index * entry_field::bytes);
}
// An entry is written and read as the same two pieces, its four words and its kind byte: a
// read that spans several smaller writes would have to wait for all of them to reach memory.
inline EvalEntry entry_at(uint16_t index) {
    static_assert(std::endian::native == std::endian::little);
    static_assert(entry_field::var_ref == 0 && entry_field::text == 2 && entry_field::number == 4 &&
                  entry_field::length == 6);
    const uint8_t* at = near_ptr(entry_offset(index));
    uint64_t words;
    std::memcpy(&words, at + entry_field::var_ref, sizeof words);
    EvalEntry e;
    e.var_ref = uint16_t(words);
    e.text = uint16_t(words >> 16);
    e.number = uint16_t(words >> 32);
    e.length = int16_t(uint16_t(words >> 48));
    e.kind = at[entry_field::kind];
    return e;
}
inline void set_entry(uint16_t index, const EvalEntry& e) {
    uint8_t* at = near_ptr(entry_offset(index));
    const uint64_t words = uint64_t{e.var_ref} | uint64_t{e.text} << 16 | uint64_t{e.number} << 32 |
                           uint64_t{uint16_t(e.length)} << 48;
    std::memcpy(at + entry_field::var_ref, &words, sizeof words);
    at[entry_field::kind] = e.kind;
}
// The top entry (the one just pushed).
inline EvalEntry top_entry() {
    return entry_at(uint16_t(values.stack_depth - 1));
}
bool push_entry(const EvalEntry& entry);
bool push_variable(uint16_t record);
// True when the entry is a string or refers to a string variable (comparisons look at this).
bool is_string_entry(const EvalEntry& entry);

// parse_variable with the reason of a failure: no reference stands here, or one does but could
// not be pushed (reported).
enum class Lookup { none, found, failed };
Lookup read_variable(bool allow_subscript);

// A variable's name as the text writes it: its lower-case letters and digits (and '$') as the
// bytes of a word, lowest first, with the NUL above them; at most six characters.
struct VariableName {
    uint64_t letters = 0;
    uint64_t mask = 0xFF;  // the bytes of the letters and the NUL
    uint16_t length = 0;
};
// A variable's name starts with a letter.
inline bool is_letter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// letter { letter | digit } [ '$' ], at most six characters with the '$', at `text`
inline VariableName read_variable_name(const uint8_t* text) {
    constexpr uint16_t name_chars_max = 6;
    auto is_name_char = [](uint8_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    VariableName name;
    auto add = [&](uint8_t c) {
        name.letters |= uint64_t{c} << (8 * name.length);
        ++name.length;
    };
    while (name.length < name_chars_max && is_name_char(text[name.length])) {
        const uint8_t c = text[name.length];
        add(c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c);
    }
    if (name.length < name_chars_max && text[name.length] == '$') add('$');
    name.mask = (uint64_t{1} << (8 * (name.length + 1))) - 1;
    return name;
}
// The index of the user variable of this name, or 0 when there is none. The search writes the
// name into the next free record, where a new variable finds it, as its first step.
inline uint16_t find_named_variable(VariableName name) {
    static_assert(std::endian::native == std::endian::little && record_field::name == 0 &&
                  record_field::name_bytes == 7);
    // The name and its NUL; the bytes of the record's first word above them stay as they are.
    const uint64_t mask = name.mask;
    uint8_t* candidate = near_ptr(record_offset(values.next_variable));
    uint64_t word;
    std::memcpy(&word, candidate, sizeof word);
    word = (word & ~mask) | name.letters;
    std::memcpy(candidate, &word, sizeof word);
    const uint8_t* record = near_ptr(record_offset(limits::first_user_record));
    for (uint16_t i = limits::first_user_record; i < values.next_variable;
         ++i, record += record_field::bytes) {
        std::memcpy(&word, record, sizeof word);
        if (((word ^ name.letters) & mask) == 0) return i;
    }
    return 0;
}
// True when a name of `length` characters found in record `index` is rewritten in the program
// text as a reference.
bool is_rewritten_in_text(uint16_t length, uint16_t index);

inline uint16_t scratch_room() {
    return uint16_t(values.scratch_end - values.scratch_ptr);
}
// Text to number as a pop converts it: a prefix without digits is skipped and at most 18
// characters are converted; a text without any digit is 0 and sets the error flag.
float text_to_number(uint16_t text, int16_t length);
// Number to text at scratch_ptr as a pop formats it, the NUL behind the text kept; false, with
// nothing written, when the scratch has too little room.
bool format_in_scratch(float value, StringRef& formatted);

// A text given to a string variable (up to its capacity and the text's first NUL) or to a slice
// of one (blank-padded to the slice's length); both set %len.
void assign_text(uint16_t record, StringRef value);
void assign_slice(StringRef slice, StringRef value);

// Length of a variable's text: the position of its first NUL, at most its capacity.
int16_t variable_text_length(uint16_t record);

// The next free slot for a numeric variable, set to 0 and taken; 0 when the variables' part of
// the store is used up.
uint16_t take_variable_slot();
// A plain number again, in a slot of its own (or the parking slot when the store is full).
void give_number_storage(uint16_t record);
// Gives back the block of a string, an array or a far block; the record is left as it was.
void release_storage(uint16_t record);

}  // namespace pgmrun
