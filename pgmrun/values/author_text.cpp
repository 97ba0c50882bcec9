// The names behind the references that running a line wrote into the program text.
#include "pgmrun/values/author_text.h"

#include <cstring>

#include "pgmrun/line/labels.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

constexpr size_t label_chars_overwritten = 2;

// The name of the variable whose reference stands at `at`, empty when there is none.
std::string variable_name(const uint8_t* at) {
    if (at[1] < reference_byte::index_bias) return {};
    const uint16_t index = uint16_t(at[1] - reference_byte::index_bias);
    if (index >= values.next_variable) return {};
    const char* name = reinterpret_cast<const char*>(near_ptr(record_offset(index)));
    return std::string(name, strnlen(name, record_field::name_bytes));
}

}  // namespace

std::string author_text(const uint8_t* line) {
    std::string text;
    for (const uint8_t* at = line; *at != 0;) {
        std::string name;
        if (*at == reference_byte::variable && at[1] != 0) {
            name = variable_name(at);
        } else if (*at == compiled_label_mark && at[1] != 0) {
            name = compiled_label_name(at[1]).substr(0, label_chars_overwritten);
        }
        if (name.empty()) {
            text += char(*at++);
            continue;
        }
        text += name;
        at += 2;
        while (*at == reference_byte::filler)
            ++at;
    }
    return text;
}

}  // namespace pgmrun
