// F: the random-access data file, the memory file and whole files loaded into variables.
#include "pgmrun/statements/file_statement.h"

#include <cmath>
#include <cstring>

#include "pgmrun/line/errors.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"

namespace pgmrun {

namespace {

// F: with o: position [','] data [',' count]   (the count only for the memory file)
void write_transfer(double position, bool to_memory) {
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    // Looked at before pop_string takes the entry off the stack, because the popped text no longer
    // tells a variable named alone from a computed string.
    const EvalEntry data = top_entry();
    const bool string_variable =
        data.kind == entry_kind::variable && record_type(data.var_ref) == var_type::string;
    const StringRef text = pop_string();
    if (!to_memory) {
        // The data file gets just the popped text; the capacity and the count below apply to the
        // memory file alone.
        if (!write_data_file(text)) report_error(message::file);
        return;
    }
    // A string variable named alone goes with its whole capacity, unless a count follows.
    const uint16_t held = string_variable ? record_size(data.var_ref) : length_of(text);
    int32_t count = held;
    if (scan_char() == ',') {
        ++scan;
        count = eval_int();
        if (count == limits::no_integer) {
            report_error(message::syntax);
            return;
        }
    }
    // A variable of capacity 10 holding "abc" gives held 10 and count 10. The literal "abc"
    // followed by ,5 gives held 3 and count 5, so two NUL bytes follow the text.
    write_memory_file(position, text.text, held, count);
}

// F: with i: position [','] string-variable
void read_transfer(double position, bool from_memory) {
    const Lookup found = read_variable(false);
    if (found == Lookup::failed) return;
    const EvalEntry entry = found == Lookup::found ? top_entry() : EvalEntry{};
    // The test for none comes first and the kind before the type, so that record_type is asked
    // only about a real variable's record.
    if (found == Lookup::none || entry.kind != entry_kind::variable ||
        record_type(entry.var_ref) != var_type::string) {
        report_error(message::variable);
        return;
    }
    const uint16_t into = record_data(entry.var_ref);
    const uint16_t capacity = record_size(entry.var_ref);
    if (from_memory) {
        if (!read_memory_file(position, into, capacity)) return;
    } else {
        const uint16_t got = read_data_file(into, capacity);
        // With capacity 10 and 4 bytes read, bytes 4 to 9 become 0xFF. The terminator below then
        // goes at into + 10, which fits because D: allocates two bytes more than the capacity.
        std::memset(near_ptr(uint16_t(into + got)), past_end_byte, size_t(capacity - got));
    }
    set_near_byte(uint16_t(into + capacity), 0);
}

// position [ ',' ] ( data | variable )
void transfer(bool with_memory_file) {
    const bool ready =
        with_memory_file ? memory_file.ram_file_segment != 0 : data_file.file_is_open;
    if (!ready) {
        report_error(message::file);
        return;
    }
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    // Positions are whole bytes, truncated toward zero: -0.5 is byte 0.
    const double position = std::trunc(pop_number());
    // The data file is positioned before the operand is read; a memory file position is checked
    // only when its bytes are copied.
    if (!with_memory_file && !seek_data_file(position)) {
        report_error(message::file);
        return;
    }
    if (scan_char() == ',') ++scan;
    skip_spaces();
    if (file_direction == 'o') {
        write_transfer(position, with_memory_file);
    } else if (file_direction == 'i') {
        read_transfer(position, with_memory_file);
    }
}

}  // namespace

void file_statement(const Statement& statement) {
    scan = statement.operand;
    const StatementModifiers& m = statement.modifiers;
    // Tested before x, since Fxj: also loads a variable; likewise x with h must come before x
    // alone.
    if (m.j_flag) {
        load_file_variable(statement);
    } else if (m.x_flag && m.hold_flag) {
        create_memory_file();
    } else if (m.x_flag) {
        open_data_file();
    } else {
        transfer(m.hold_flag);
    }
}

void reset_file_statements() {
    close_data_file();
    // A segment of 0 makes transfer refuse the h forms until Fxh: has made a block.
    memory_file = MemoryFile{};
}

}  // namespace pgmrun
