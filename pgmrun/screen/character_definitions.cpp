// The table of the program's own character patterns and the vector that shows it to the BIOS.
#include "pgmrun/screen/character_definitions.h"

#include "machine/hardware/memory.h"
#include "pgmrun/pc/data_segment.h"

namespace pgmrun {

uint16_t char_def_table = 0;

namespace {

constexpr uint16_t upper_patterns_vector = 0x1F * 4;  // offset, then segment
constexpr uint16_t table_bytes = 128 * 8;

}  // namespace

// The copy keeps every code not yet defined as it looked (box lines, accented letters).
bool open_char_def_table() {
    if (char_def_table != 0) return true;
    const uint16_t table = heap_alloc(table_bytes);
    if (table == 0) return false;
    const uint16_t from_offset = machine::read_word(0, upper_patterns_vector);
    const uint16_t from_segment = machine::read_word(0, upper_patterns_vector + 2);
    machine::copy_far(data_segment.segment, table, from_segment, from_offset, table_bytes);
    machine::write_word(0, upper_patterns_vector, table);
    machine::write_word(0, upper_patterns_vector + 2, data_segment.segment);
    char_def_table = table;
    return true;
}

void define_char_row(uint8_t code, uint8_t row, uint8_t bits) {
    set_near_byte(uint16_t(char_def_table + 8 * (code - 128) + row), bits);
}

}  // namespace pgmrun
