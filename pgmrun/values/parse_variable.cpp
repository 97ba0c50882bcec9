// Variable references in the statement text: names, %a and %b, and rewritten references.
#include <cstring>

#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// Overwrites the name at `name_at` in the line buffer, in the program text it was fetched from,
// with the record's one-byte reference, so that the next fetch of the line needs no search.
void rewrite_reference(uint16_t name_at, uint16_t length, uint16_t index) {
    // The first two bytes of a name become the lead byte and the biased index; a name is rewritten
    // only when it has room for both and its record index is low enough.
    if (conditions.borrowed_line_flag || !is_rewritten_in_text(length, index)) return;
    // Only a name lying wholly inside the line buffer has a matching place in the program text;
    // without this test the offset below would write over unrelated program bytes.
    if (name_at < layout::line_buffer ||
        name_at + length > layout::line_buffer + layout::line_buffer_size) {
        return;
    }
    // The buffer mirrors the line byte for byte, so a name 5 bytes into the buffer lies at
    // line_offset + 5 in the program segment.
    uint16_t at = uint16_t(program.line_offset + (name_at - layout::line_buffer));
    machine::write_byte(program.program_segment, at, reference_byte::variable);
    machine::write_byte(program.program_segment, uint16_t(at + 1),
                        uint8_t(index + reference_byte::index_bias));
    // The text keeps its length: a five-letter name becomes the lead byte, the index and three
    // fillers, and nothing behind it has to move.
    for (uint16_t i = 2; i < length; ++i) {
        machine::write_byte(program.program_segment, uint16_t(at + i), reference_byte::filler);
    }
}

Lookup pushed(bool ok) {
    return ok ? Lookup::found : Lookup::failed;
}
Lookup subscript_if(bool wanted) {
    return pushed(wanted ? parse_subscript() : true);
}

// 0xFA, record index + 32, then 0xFB for the rest of the name
Lookup read_reference(bool allow_subscript) {
    // A byte below the bias wraps round to a large index (31 - 32 gives 65535), which the next
    // test then refuses.
    uint16_t index = uint16_t(scan_char_at(1) - reference_byte::index_bias);
    if (index >= values.next_variable) return Lookup::none;
    scan = uint16_t(scan + 2);
    while (scan_char() == reference_byte::filler)
        ++scan;
    uint16_t record = record_offset(index);
    if (!push_variable(record)) return Lookup::failed;
    return subscript_if(allow_subscript && record_type(record) != var_type::number);
}

// letter { letter | digit } [ '$' ], at most six characters with the '$'
Lookup read_name(bool allow_subscript) {
    // This test comes before the search, so with a full table even a name that already exists is
    // refused.
    if (values.next_variable >= limits::table_full) {
        report_error(message::vspace);
        return Lookup::failed;
    }
    const uint16_t name_at = scan;
    const VariableName name = read_variable_name(near_ptr(name_at));
    scan = uint16_t(name_at + name.length);
    const uint16_t index = find_named_variable(name);
    // Record 0 belongs to %b and is not a named variable, which leaves 0 free to mean "not found".
    if (index != 0) {
        const uint16_t record = record_offset(index);
        if (!push_variable(record)) return Lookup::failed;
        rewrite_reference(name_at, name.length, index);
        uint8_t type = record_type(record);
        return subscript_if(allow_subscript &&
                            (type == var_type::array || type == var_type::string));
    }
    uint16_t slot = take_variable_slot();
    if (slot == 0) {
        report_error(message::rspace);
        return Lookup::failed;
    }
    // The new record is built in the first free place and counted only once its push has
    // succeeded. A new variable is a number holding zero, so no subscript is looked for, and its
    // name stays in the text until a later search finds it.
    const uint16_t candidate = record_offset(values.next_variable);
    set_record(candidate, var_type::number, slot_offset(slot), 0, 0);
    if (!push_variable(candidate)) return Lookup::failed;
    ++values.next_variable;
    return Lookup::found;
}

}  // namespace

bool is_rewritten_in_text(uint16_t length, uint16_t index) {
    return length >= 2 && index < limits::rewrite_record_end;
}

// On Lookup::none the scan pointer has not moved, so the caller can try another reading of the
// same text; on Lookup::failed it may have moved.
Lookup read_variable(bool allow_subscript) {
    uint8_t c = scan_char();
    if (c == '%') {
        uint8_t which = to_lower(scan_char_at(1));
        if (which != 'a' && which != 'b') return Lookup::none;
        scan = uint16_t(scan + 2);
        // %b is record 0, the answer text, and %a is record 1, the attempt count; %b looks for a
        // subscript whatever allow_subscript says.
        if (!push_variable(record_offset(which == 'b' ? 0 : 1))) return Lookup::failed;
        return subscript_if(which == 'b');
    }
    if (c == reference_byte::variable) return read_reference(allow_subscript);
    if (!is_letter(c)) return Lookup::none;
    return read_name(allow_subscript);
}

// Here "no variable" and "failed" both give false; a caller that must tell them apart needs
// read_variable.
bool parse_variable(bool allow_subscript) {
    return read_variable(allow_subscript) == Lookup::found;
}

// [ '(' first [ ',' count ] ')' ]
bool parse_subscript() {
    // Spaces skipped in search of '(' are given back when there is none, so true can also mean
    // that nothing was consumed.
    uint16_t before = scan;
    skip_spaces();
    if (scan_char() != '(') {
        scan = before;
        return true;
    }
    // Only a plain reference takes a subscript; a slice or an element followed by '(' is left
    // for the caller to refuse.
    if (values.stack_depth == 0 ||
        entry_at(uint16_t(values.stack_depth - 1)).kind != entry_kind::variable) {
        scan = before;
        return true;
    }
    ++scan;
    if (!eval_expr()) {
        report_error(message::expression);
        return false;
    }
    // Positions in the text count from 1, offsets from 0: (2,3) gives first = 1 and count = 3.
    int32_t first = truncate16(pop_number()) - 1;
    int32_t count = 1;
    if (scan_char() == ',') {
        ++scan;
        if (!eval_expr()) {
            report_error(message::expression);
            return false;
        }
        count = truncate16(pop_number());
    }
    uint8_t close = scan_char();
    if (close != 0) ++scan;
    if (close != ')') {
        report_error(message::parenthesis);
        return false;
    }
    // The index and count were pushed above the variable and are popped by now, so the variable is
    // on top again and its place can go to the result.
    EvalEntry target = entry_at(uint16_t(values.stack_depth - 1));
    --values.stack_depth;
    if (count < 0) count = 0;
    uint16_t record = target.var_ref;
    uint16_t size = record_size(record);
    uint8_t type = record_type(record);
    if (type == var_type::string) {
        uint16_t data = record_data(record);
        int32_t start = first < 0 ? 0 : (first > size ? size : first);
        int32_t cur = variable_text_length(record);
        // A slice that is to be assigned must exist first, so the text is padded up to its end.
        // With size 10 and "abc", (6,2) gives start 5: four blanks go in from offset 3, the NUL
        // goes to offset 7 and the length becomes 7. When the slice reaches the full size, the NUL
        // lands one byte behind it.
        if (start + count > cur && values.assign_target_mode) {
            if (start + count > size) count = size - start;
            std::memset(near_ptr(uint16_t(data + cur)), ' ', size_t(start + count - cur));
            set_near_byte(uint16_t(data + start + count), 0);
            cur = start + count;
        }
        // A slice that is only read is cut at the end of the text: "abc" with (2,5) gives "bc",
        // and a start behind the end gives an empty text.
        if (start + count > cur) count = cur - start < 0 ? 0 : cur - start;
        return push_string(uint16_t(data + start), int16_t(count));
    }
    // Array elements run from 0 to size inclusive, so the 1 taken off for texts is put back;
    // element 3 lies 12 bytes into the storage.
    int32_t index = first + 1;
    // A far block's storage is outside the data segment: it has no elements to designate.
    if (type == var_type::far_block || index < 0 || index > size || count != 1) {
        report_error(message::subscript);
        return false;
    }
    // The entry holds the element's address, not its value, so the same entry can serve for
    // reading and as the target of an assignment.
    EvalEntry element;
    element.number = uint16_t(record_value(record) + index * 4);
    element.kind = entry_kind::number;
    return push_entry(element);
}

}  // namespace pgmrun
