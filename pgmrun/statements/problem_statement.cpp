// P: marks a new problem and sets the answer, error and printer options; Px: and Pj: write a
// memory byte or an I/O port.
#include <cstring>

#include "machine/hardware/memory.h"
#include "machine/hardware/ports.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint16_t record_file_name_max = 31;

// The clearable options, by letter.
struct FlagOption {
    char letter;
    bool ProgramOptions::*flag;
};
constexpr FlagOption flag_options[] = {
    {'e', &ProgramOptions::esc_to_sysx},   {'f', &ProgramOptions::fkeys_to_sysx},
    {'g', &ProgramOptions::goto_answers},  {'i', &ProgramOptions::ignore_errors},
    {'l', &ProgramOptions::lower_answers}, {'p', &ProgramOptions::printer_echo},
    {'s', &ProgramOptions::strip_spaces},  {'u', &ProgramOptions::upper_answers},
};

bool set_flag_option(uint8_t letter) {
    for (const FlagOption& option : flag_options) {
        if (option.letter == letter) {
            options.*option.flag = true;
            return true;
        }
    }
    return false;
}

void clear_flag_options() {
    for (const FlagOption& option : flag_options)
        options.*option.flag = false;
}

// k name: up to the first character at or below blank; a longer name is cut to 31 characters
// and its tail is passed over, not read as options.
void read_record_file_name() {
    uint16_t length = 0;
    for (; scan_char() > ' '; ++scan) {
        if (length < record_file_name_max) {
            set_near_byte(uint16_t(layout::record_file_name + length++), scan_char());
        }
    }
    set_near_byte(uint16_t(layout::record_file_name + length), 0);
}

void set_answer_max() {
    int16_t n = eval_int();
    options.answer_max = n < 1 ? 80 : n > 256 ? 256 : uint16_t(n);
}

void set_answer_timeout() {
    int32_t seconds = eval_int();
    options.answer_timeout = seconds < 1 ? no_answer_timeout : uint32_t(seconds * 182 / 10);
}

// Px: offset, byte (segment from %a)   Pj: port, byte
void write_port_or_memory(bool to_memory) {
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    uint16_t address = uint16_t(truncate16(pop_number()));
    if (scan_char() == ',') ++scan;
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    uint8_t value = uint8_t(truncate16(pop_number()));
    if (to_memory) {
        machine::write_byte(uint16_t(truncate16(attempt_count())), address, value);
    } else {
        machine::port_out(address, value);
    }
}

}  // namespace

void init_record_file_name() {
    std::memcpy(near_ptr(layout::record_file_name), "k.rec", 6);
}

// P: letters and numbers: a n, e, f, g, i, k name, l, p, s, t n, u, w; other characters ignored
void problem_statement(const Statement& statement) {
    scan = statement.operand;
    jumps.last_problem_line = program.line_offset;
    if (statement.modifiers.x_flag || statement.modifiers.j_flag) {
        write_port_or_memory(statement.modifiers.x_flag);
        return;
    }
    if (scan_char() == 0) return;
    if (!statement.modifiers.s_flag) clear_flag_options();
    while (scan_char() != 0) {
        uint8_t letter = to_lower(scan_char());
        ++scan;
        if (set_flag_option(letter)) continue;
        switch (letter) {
            case 'a':
                set_answer_max();
                break;
            case 'k':
                read_record_file_name();
                break;
            case 't':
                set_answer_timeout();
                break;
            case 'w':
                empty_label_section();
                break;
            default:
                break;
        }
    }
}

}  // namespace pgmrun
