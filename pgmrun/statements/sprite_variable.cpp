// The sprite set's variable: a string keeps the set in the data segment, a far block behind the
// 16 bytes of the name it was loaded under.
#include "pgmrun/statements/sprite_variable.h"

#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/sprites.h"
#include "pgmrun/statements/file_statement.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

// The record and the storage it had when its set was chosen.
VariableStorage chosen;

}  // namespace

bool choose_sprite_variable() {
    if (read_variable(false) != Lookup::found) return false;
    const EvalEntry entry = top_entry();
    if (entry.kind != entry_kind::variable) return false;
    const VariableStorage variable = storage_of(entry.var_ref);
    // A far block is as long as the file it was loaded from, which may be too short for a set.
    if (variable.size < sprite_set_bytes) return false;
    if (variable.type == var_type::string) {
        choose_sprite_data(data_segment.segment, variable.data);
    } else if (variable.type == var_type::far_block) {
        choose_sprite_data(variable.data, loaded_name_bytes);
    } else {
        return false;
    }
    chosen = variable;
    return true;
}

void check_sprite_variable() {
    if (sprites.data_offset == 0) return;
    if (storage_of(chosen.record) != chosen) forget_sprite_data();
}

}  // namespace pgmrun
