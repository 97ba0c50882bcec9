// The fixed value areas: allocation at start-up, the per-statement reset, records and entries.
#include <cstddef>
#include <cstring>

#include "machine/dos/arena.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

ValueAreas values;
MatchResult match_result;
int16_t last_length = 0;
int32_t answer_time = 0;

namespace {

constexpr uint16_t scratch_small = 4096;
constexpr uint16_t scratch_large = 6000;
constexpr uint16_t large_program = 32767;

}  // namespace

// Must run before init_variable_table: it clears the whole of `values`, and the fixed records set
// up there point into the number store allocated here.
void init_values() {
    values = ValueAreas{};
    values.number_store = heap_alloc(limits::number_slots * 4);
    std::memset(near_ptr(values.number_store), 0, limits::number_slots * 4);
    // The program capacity must be known by now: 32767 gives the large scratch, 32766 still the
    // small one. The spare bytes allocated next lie behind scratch_end and are not counted as
    // usable.
    uint16_t usable = program.program_capacity >= large_program ? scratch_large : scratch_small;
    values.scratch_start = heap_alloc(uint16_t(usable + limits::scratch_spare));
    values.scratch_end = uint16_t(values.scratch_start + usable);
    values.scratch_ptr = values.scratch_start;
}

void init_variable_table() {
    values.variable_table = heap_alloc(limits::variable_records * record_field::bytes);
    std::memset(near_ptr(values.variable_table), 0, limits::variable_records * record_field::bytes);
    values.eval_stack = heap_alloc(limits::eval_entries * entry_field::bytes);
    std::memset(near_ptr(values.eval_stack), 0, limits::eval_entries * entry_field::bytes);
    // The answer text lies in a fixed buffer, not on the heap; this record must never reach
    // release_storage, which would free it as a string.
    set_record(record_offset(0), var_type::string, layout::answer_buffer, layout::answer_buffer,
               limits::answer_capacity);
    // Slot 0 is taken for good by the attempt count, so variables start at slot 1 and
    // take_variable_slot can return 0 for failure.
    set_record(record_offset(1), var_type::number, slot_offset(0), 0, 0);
    values.next_variable = limits::first_user_record;
    values.next_number_slot = 1;
    set_near_byte(layout::answer_buffer, 0);
    set_attempt_count(0);
    reset_statement_values();
}

// Drops all operands, scratch texts and temporaries at once. The temporaries start a gap above the
// next free slot, so that variables made during the statement have room below them.
void reset_statement_values() {
    values.stack_depth = 0;
    values.scratch_ptr = values.scratch_start;
    values.temp_number = uint16_t(values.next_number_slot + limits::temp_gap);
    values.temp_base = values.temp_number;
}

float attempt_count() {
    return near_float(slot_offset(0));
}
void set_attempt_count(float value) {
    set_near_float(slot_offset(0), value);
}

void set_record(uint16_t record, uint8_t type, uint16_t value, uint16_t data, uint16_t size) {
    set_near_byte(record + record_field::var_type, type);
    set_near_word(record + record_field::value, value);
    set_near_word(record + record_field::data, data);
    set_near_word(record + record_field::size, size);
}

// The text ends at its first NUL, or at the record's size when it fills the storage completely;
// the cap at 32767 keeps the length within int16_t.
int16_t variable_text_length(uint16_t record) {
    const uint8_t* text = near_ptr(record_data(record));
    size_t limit = record_size(record);
    if (limit > 0x7FFF) limit = 0x7FFF;
    const void* nul = std::memchr(text, 0, limit);
    return int16_t(nul ? static_cast<const uint8_t*>(nul) - text : std::ptrdiff_t(limit));
}

uint16_t take_variable_slot() {
    uint16_t slot = values.next_number_slot;
    // More than ten variables made by one statement reach its temporaries: the new slot goes
    // above those in use, so that neither overwrites the other.
    if (slot >= values.temp_base && slot < values.temp_number) slot = values.temp_number;
    // Nothing has been changed yet at this point, so a failed call leaves both counters as they
    // were.
    if (slot >= limits::variable_slot_end) return 0;
    // Temporaries taken later must start above the new slot. With temp_base 20, temp_number 23 and
    // next slot 20, the variable gets slot 23 and both counters become 24.
    if (slot >= values.temp_base) values.temp_number = uint16_t(slot + 1);
    values.next_number_slot = uint16_t(slot + 1);
    set_near_float(slot_offset(slot), 0.0f);
    return slot;
}

// Overwrites the record without freeing what it held, so array, string or far block storage must
// be released first. When the slots run out, the number goes to the parking slot, which such
// records share.
void give_number_storage(uint16_t record) {
    uint16_t slot = take_variable_slot();
    if (slot == 0) {
        slot = limits::parking_slot;
        set_near_float(slot_offset(slot), 0.0f);
    }
    set_record(record, var_type::number, slot_offset(slot), 0, 0);
}

// Arrays and strings are freed through the value field, far blocks through the data field. The
// record itself is left unchanged and still names the freed storage, so the caller has to
// overwrite it.
void release_storage(uint16_t record) {
    switch (record_type(record)) {
        case var_type::array:
        case var_type::string:
            heap_free(record_value(record));
            break;
        case var_type::far_block:
            machine::free_paragraphs(record_data(record));
            break;
        default:
            break;
    }
}

// Each record is released before it is zeroed, because its type and address are read from it. The
// two fixed records stay, and number slots need no clearing since take_variable_slot zeroes each
// one it hands out.
void clear_variables() {
    for (uint16_t i = limits::first_user_record; i < values.next_variable; ++i) {
        release_storage(record_offset(i));
        std::memset(near_ptr(record_offset(i)), 0, record_field::bytes);
    }
    values.next_variable = limits::first_user_record;
    values.next_number_slot = 1;
}

}  // namespace pgmrun
