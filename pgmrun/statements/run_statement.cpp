// V: runs a command line through the command interpreter (Vx:) or calls machine code held in a
// string variable.
#include <cstdio>

#include "machine/cpu/cpu.h"
#include "machine/dos/command_line.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

bool commands_refused = false;

namespace {

// Vx: expression
void run_command() {
    if (!eval_expr()) {
        report_error(message::syntax);
        return;
    }
    StringRef text = pop_string();
    char line[256];
    uint16_t length = 0;
    uint16_t wanted = uint16_t(uint16_t(text.length) % 256);
    for (; length < wanted && near_byte(uint16_t(text.text + length)) != 0; ++length) {
        line[length] = char(near_byte(uint16_t(text.text + length)));
    }
    line[length] = 0;
    if (commands_refused) {
        std::fprintf(stderr, "pgmrun: command not run (%s): %s\n",
                     lesson_sandbox ? "--sandbox" : "--no-commands", line);
        return;
    }
    machine::run_command_line(line);
}

// V: name   The code starts at offset 0 of the paragraph that holds the text's first byte, which
// is the text itself when D: with modifier x made the variable.
void call_machine_code() {
    if (!parse_variable(false)) {
        report_error(message::variable);
        return;
    }
    EvalEntry entry = top_entry();
    reset_statement_values();
    if (entry.kind != entry_kind::variable || record_type(entry.var_ref) != var_type::string) {
        report_error(message::variable);
        return;
    }
    uint16_t segment = uint16_t(data_segment.segment + (record_data(entry.var_ref) >> 4));
    machine::Registers registers;
    // A routine that runs away or faults is stopped; the lesson goes on.
    if (machine::call_far(segment, 0, registers) != machine::CpuResult::returned) {
        conditions.error_flag = true;
    }
}

}  // namespace

// Vx: expression   V: string-variable
void run_statement(const Statement& statement) {
    scan = statement.operand;
    if (statement.modifiers.x_flag) {
        run_command();
    } else {
        call_machine_code();
    }
}

}  // namespace pgmrun
