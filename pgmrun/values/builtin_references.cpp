// Functions that pass their argument on as it is, and the far address of a text.
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/builtins.h"

namespace pgmrun {

namespace {

// The text of a far block starts after the 16 bytes of its file name.
constexpr uint16_t far_block_text = 16;

// The far block the argument names, or 0 when it is no far-block variable (it stays on the
// stack either way).
uint16_t far_block_argument() {
    const EvalEntry argument = top_entry();
    if (argument.kind == entry_kind::variable &&
        record_type(argument.var_ref) == var_type::far_block)
        return argument.var_ref;
    return 0;
}

}  // namespace

// vfn, vst and pnt: the argument is the result, unconverted.
bool builtin_unconverted() {
    return true;
}

bool builtin_seg() {
    if (const uint16_t record = far_block_argument(); record != 0) {
        drop_argument();
        return push_number(record_data(record));
    }
    pop_string();
    return push_number(data_segment.segment);
}

bool builtin_off() {
    if (far_block_argument() != 0) {
        drop_argument();
        return push_number(far_block_text);
    }
    return push_number(pop_string().text);
}

}  // namespace pgmrun
