// The font's variable: a string keeps the font data in the data segment, a far block behind the
// 16 bytes of the name it was loaded under.
#include "pgmrun/statements/font_variable.h"

#include <algorithm>

#include "machine/dos/arena.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/file_statement.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// The record and the storage it had when the font was taken from it.
VariableStorage chosen;

}  // namespace

FontVariable read_font_variable(FontData& data) {
    if (!parse_variable(false)) return FontVariable::none;
    const EvalEntry entry = top_entry();
    --values.stack_depth;
    if (entry.kind != entry_kind::variable) return FontVariable::no_data;
    const VariableStorage variable = storage_of(entry.var_ref);
    if (variable.type == var_type::string) {
        data = FontData{data_segment.segment, variable.data, variable.size};
    } else if (variable.type == var_type::far_block) {
        // The file's bytes, as far as its DOS block holds them.
        const uint32_t block_bytes = uint32_t{machine::block_size(variable.data)} * 16;
        const uint32_t room = block_bytes > loaded_name_bytes ? block_bytes - loaded_name_bytes : 0;
        data = FontData{variable.data, loaded_name_bytes, std::min<uint32_t>(variable.size, room)};
    } else {
        return FontVariable::no_data;
    }
    chosen = variable;
    return FontVariable::found;
}

bool font_variable_unchanged() {
    return storage_of(chosen.record) == chosen;
}

}  // namespace pgmrun
