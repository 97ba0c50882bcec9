// The key translation table: 256 codes in the data segment, each the code get_key gives for it.
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/keyboard.h"

namespace pgmrun {

namespace {

constexpr uint16_t table_bytes = 256;

}  // namespace

TranslationTable open_key_translation() {
    if (key_translation != 0) return TranslationTable::kept;
    const uint16_t table = heap_alloc(table_bytes);
    if (table == 0) return TranslationTable::no_room;
    key_translation = table;
    return TranslationTable::made;
}

void reset_key_translation() {
    for (uint16_t code = 0; code < table_bytes; ++code)
        set_near_byte(uint16_t(key_translation + code), uint8_t(code));
}

void translate_key(uint8_t from, uint8_t to) {
    set_near_byte(uint16_t(key_translation + from), to);
}

}  // namespace pgmrun
