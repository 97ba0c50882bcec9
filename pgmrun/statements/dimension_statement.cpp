// D: numeric arrays and string variables of a fixed capacity, in the near heap.
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint16_t paragraph = 16;

// Reports the failure of an item. A variable whose old storage has already gone back to the
// heap becomes a plain number with a slot of its own, never a reference to the freed block.
void refuse(uint16_t record, bool released, const char* message) {
    if (released) give_number_storage(record);
    report_error(message);
}

// '(' size ')'; false (reported) when malformed
bool read_size(uint16_t record, bool released, int32_t& size) {
    skip_spaces();
    uint8_t c = scan_char();
    if (c != 0) ++scan;
    if (c != '(') {
        refuse(record, released, message::parenthesis);
        return false;
    }
    if (!eval_expr()) {
        refuse(record, released, message::syntax);
        return false;
    }
    // The limits reach past 32767, so the 16-bit size counts as unsigned; a negative one is
    // known by the sign of the number itself.
    double value = pop_number();
    size = value <= -1 ? -1 : uint16_t(truncate16(value));
    c = scan_char();
    if (c != 0) ++scan;
    if (c != ')') {
        refuse(record, released, message::parenthesis);
        return false;
    }
    return true;
}

// The x form starts the text on a paragraph, at offset 0 of a segment of its own.
bool make_string(uint16_t record, uint16_t capacity, bool released, bool own_segment) {
    uint16_t extra = own_segment ? 18 : 2;
    uint16_t block = heap_alloc(uint16_t(capacity + extra));
    if (block == 0) {
        refuse(record, released, message::xspace);
        return false;
    }
    uint16_t data = block;
    if (own_segment) data = uint16_t((block + paragraph - 1) & ~(paragraph - 1));
    set_near_byte(data, 0);
    set_record(record, var_type::string, block, data, capacity);
    return true;
}

bool make_array(uint16_t record, uint16_t highest, bool released) {
    if (highest > limits::array_index_max) {
        refuse(record, released, message::xspace);
        return false;
    }
    uint16_t bytes = uint16_t((highest + 2) * 4);
    uint16_t block = heap_alloc(bytes);
    if (block == 0) {
        refuse(record, released, message::xspace);
        return false;
    }
    std::memset(near_ptr(block), 0, bytes);
    set_record(record, var_type::array, block, 0, highest);
    return true;
}

// name '(' size ')'
bool dimension_item(bool own_segment) {
    Lookup found = read_variable(false);
    if (found == Lookup::none) report_error(message::variable);
    if (found != Lookup::found) return false;
    EvalEntry entry = top_entry();
    --values.stack_depth;
    // %a and %b keep their fixed storage; a slice of %b is no variable either.
    if (entry.kind != entry_kind::variable ||
        record_index(entry.var_ref) < limits::first_user_record) {
        report_error(message::variable);
        return false;
    }
    uint16_t record = entry.var_ref;
    bool released = record_type(record) != var_type::number;
    if (released) {
        // Until the new block exists the variable reads as 0 from a slot nobody else uses.
        release_storage(record);
        set_near_float(slot_offset(limits::parking_slot), 0.0f);
        set_record(record, var_type::number, slot_offset(limits::parking_slot), 0, 0);
    }
    int32_t size = 0;
    if (!read_size(record, released, size)) return false;
    if (size < 0 || size > limits::string_capacity_max) {
        refuse(record, released, message::xspace);
        return false;
    }
    const uint8_t* name = near_ptr(uint16_t(record + record_field::name));
    size_t name_length = std::strlen(reinterpret_cast<const char*>(name));
    if (name_length > 0 && name[name_length - 1] == '$')
        return make_string(record, uint16_t(size), released, own_segment);
    return make_array(record, uint16_t(size), released);
}

}  // namespace

// item { [ ',' ] [ ';' ] item }
void dimension_statement(const Statement& statement) {
    scan = statement.operand;
    for (;;) {
        skip_spaces();
        if (!dimension_item(statement.modifiers.x_flag)) return;
        skip_spaces();
        if (scan_char() == ',') ++scan;
        skip_spaces();
        if (scan_char() == ';') ++scan;
        skip_spaces();
        if (scan_char() == 0) return;
    }
}

}  // namespace pgmrun
