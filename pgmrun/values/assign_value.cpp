// Assignment of the value on top of the evaluation stack to the target in the stack's first
// entry: a variable, an array element or a string slice.
#include <cstring>

#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

void assign_text(uint16_t record, StringRef value) {
    int32_t n = value.length < 0 ? 0 : value.length;
    if (n > record_size(record)) n = record_size(record);
    const void* nul = std::memchr(near_ptr(value.text), 0, size_t(n));
    if (nul != nullptr) n = int32_t(static_cast<const uint8_t*>(nul) - near_ptr(value.text));
    uint16_t data = record_data(record);
    // The value may be a slice of the same text: it is read as it stood.
    std::memmove(near_ptr(data), near_ptr(value.text), size_t(n));
    set_near_byte(uint16_t(data + n), 0);
    last_length = int16_t(n);
}

void assign_slice(StringRef slice, StringRef value) {
    int32_t length = slice.length < 0 ? 0 : slice.length;
    int32_t n = value.length < 0 ? 0 : value.length;
    if (n > length) n = length;
    last_length = int16_t(length);
    std::memmove(near_ptr(slice.text), near_ptr(value.text), size_t(n));
    std::memset(near_ptr(uint16_t(slice.text + n)), ' ', size_t(length - n));
}

void assign_value() {
    if (values.stack_depth < 2) return;
    EvalEntry target = entry_at(0);
    if (target.kind == entry_kind::string) {
        assign_slice({target.text, target.length}, pop_string());
        return;
    }
    if (target.kind == entry_kind::number) {
        set_near_float(target.number, float(pop_number()));
        return;
    }
    uint16_t record = target.var_ref;
    switch (record_type(record)) {
        case var_type::string:
            assign_text(record, pop_string());
            break;
        case var_type::number:
        case var_type::array:
            set_near_float(record_value(record), float(pop_number()));
            break;
        default:
            pop_number();  // a far block has no number to hold the value
            break;
    }
}

}  // namespace pgmrun
