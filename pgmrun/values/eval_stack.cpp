// Pushing and popping values, and the conversions a pop makes between numbers and text.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/number_text.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr size_t conversion_window = 18;  // atof sees at most this many characters

bool is_number_start(uint8_t c) {
    return is_digit(c) || c == '.' || c == '-';
}

// The next temporary slot with the value stored in it, or 0 (reported) when there is none.
uint16_t take_temporary(float value) {
    if (values.temp_number >= limits::temp_slot_end) {
        report_error(message::rspace);
        return 0;
    }
    uint16_t at = slot_offset(values.temp_number++);
    set_near_float(at, value);
    return at;
}

// Pops the top entry; false (nothing moved) on an empty stack.
bool pop_entry(EvalEntry& entry) {
    if (values.stack_depth == 0) return false;
    --values.stack_depth;
    entry = entry_at(values.stack_depth);
    return true;
}

// Number to text at scratch_ptr; the NUL behind the text stays.
StringRef number_to_text(float value) {
    StringRef text;
    if (format_in_scratch(value, text)) return text;
    report_error(message::sspace);
    return {values.scratch_ptr, 0};
}

}  // namespace

float text_to_number(uint16_t text, int16_t length) {
    int n = length;
    uint16_t p = text;
    while (n > 0 && near_byte(p) != 0 && !is_number_start(near_byte(p))) {
        ++p;
        --n;
    }
    if (n <= 0) {
        conditions.error_flag = true;
        return 0.0f;
    }
    size_t count = size_t(n) < conversion_window ? size_t(n) : conversion_window;
    return float(decimal_value(near_ptr(p), count));
}

bool format_in_scratch(float value, StringRef& formatted) {
    char text[formatted_number_max + 1];
    size_t length = format_number(value, text);
    if (length + 1 > scratch_room()) return false;
    uint16_t at = values.scratch_ptr;
    std::memcpy(near_ptr(at), text, length + 1);
    values.scratch_ptr = uint16_t(at + length + 1);
    formatted = {at, int16_t(length)};
    return true;
}

bool push_entry(const EvalEntry& entry) {
    if (values.stack_depth >= limits::eval_entries) {
        report_error(message::expression);
        return false;
    }
    set_entry(values.stack_depth++, entry);
    return true;
}

bool push_variable(uint16_t record) {
    EvalEntry e;
    e.var_ref = record;
    e.kind = entry_kind::variable;
    return push_entry(e);
}

bool push_number(double value) {
    if (values.stack_depth >= limits::eval_entries) {
        report_error(message::expression);
        return false;
    }
    uint16_t at = take_temporary(float(value));
    if (at == 0) return false;
    EvalEntry e;
    e.number = at;
    e.kind = entry_kind::number;
    set_entry(values.stack_depth++, e);
    return true;
}

bool push_string(uint16_t text, int16_t length) {
    EvalEntry e;
    e.text = text;
    e.length = length;
    e.kind = entry_kind::string;
    return push_entry(e);
}

bool is_string_entry(const EvalEntry& e) {
    return e.kind == entry_kind::string ||
           (e.kind == entry_kind::variable && record_type(e.var_ref) == var_type::string);
}

double pop_number() {
    EvalEntry e;
    if (!pop_entry(e)) return 0;
    if (e.kind == entry_kind::number) return near_float(e.number);
    uint16_t record = e.var_ref;
    float value = 0.0f;
    if (e.kind == entry_kind::variable) {
        switch (record_type(record)) {
            case var_type::number:
            case var_type::array:
                e.number = record_value(record);
                set_entry(values.stack_depth, e);
                return near_float(e.number);
            case var_type::string:
                value = text_to_number(record_data(record), variable_text_length(record));
                break;
            default:
                break;  // a far block has no value of its own: 0
        }
    } else {
        value = text_to_number(e.text, e.length);
    }
    e.number = take_temporary(value);
    set_entry(values.stack_depth, e);
    return value;
}

StringRef pop_string() {
    EvalEntry e;
    if (!pop_entry(e)) return {values.scratch_ptr, 0};
    StringRef s{e.text, e.length};
    if (e.kind == entry_kind::number) {
        s = number_to_text(near_float(e.number));
    } else if (e.kind == entry_kind::variable) {
        uint16_t record = e.var_ref;
        switch (record_type(record)) {
            case var_type::string:
                s = {record_data(record), variable_text_length(record)};
                break;
            case var_type::number:
            case var_type::array:
                s = number_to_text(near_float(record_value(record)));
                break;
            default:
                s = {values.scratch_ptr, 0};  // a far block has no text of its own
                break;
        }
    }
    e.text = s.text;
    e.length = s.length;
    set_entry(values.stack_depth, e);
    return s;
}

int16_t truncate16(double value) {
    // Out of the 32-bit range (and NaN) the conversion gives 0x80000000, whose low half is 0.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return int16_t(uint16_t(uint32_t(int32_t(value)) & 0xFFFF));
}

}  // namespace pgmrun
