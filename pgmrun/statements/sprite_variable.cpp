// The sprite set's variable: a string keeps the set in the data segment, a far block behind the
// 16 bytes of the name it was loaded under.
#include "pgmrun/statements/sprite_variable.h"

#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/sprites.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

constexpr uint16_t far_block_header_bytes = 16;

// The record and the storage it had when its set was chosen.
struct SpriteVariable {
    uint16_t record = 0;
    uint8_t type = 0;
    uint16_t data = 0;
    uint16_t size = 0;
};

SpriteVariable chosen;

SpriteVariable storage_of(uint16_t record) {
    return {record, record_type(record), record_data(record), record_size(record)};
}

}  // namespace

bool choose_sprite_variable() {
    if (read_variable(false) != Lookup::found) return false;
    const EvalEntry entry = top_entry();
    if (entry.kind != entry_kind::variable) return false;
    const SpriteVariable variable = storage_of(entry.var_ref);
    // A far block is as long as the file it was loaded from, which may be too short for a set.
    if (variable.size < sprite_set_bytes) return false;
    if (variable.type == var_type::string) {
        choose_sprite_data(data_segment.segment, variable.data);
    } else if (variable.type == var_type::far_block) {
        choose_sprite_data(variable.data, far_block_header_bytes);
    } else {
        return false;
    }
    chosen = variable;
    return true;
}

void check_sprite_variable() {
    if (sprites.data_offset == 0) return;
    const SpriteVariable now = storage_of(chosen.record);
    if (now.type != chosen.type || now.data != chosen.data || now.size != chosen.size)
        forget_sprite_data();
}

}  // namespace pgmrun
