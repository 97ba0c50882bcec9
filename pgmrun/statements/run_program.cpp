// The statement loop: every line of the program read in turn, its head read into the statement
// record, and the statement run by its handler; lines run again are run from their decoded form.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/statement_head.h"
#include "pgmrun/statements/trace.h"

namespace pgmrun {

namespace {

// Runs the statement line in the line buffer; an X: puts its string there and it is read as a
// line of its own, label included, without a new fetch.
void run_line(Statement& statement) {
    uint16_t limit_before_line = jumps.scan_limit;
    for (;;) {
        if (!read_statement_head(statement) || statement.letter == 'r') return;
        if (trace_file != nullptr) trace_statement_runs();
        if (statement.letter == 'x') {
            conditions.borrowed_line_flag = true;
            execute_statement(statement);
            // On success the string stands at the start of the line buffer; on failure the
            // statement has ended.
            if (scan != layout::line_buffer) return;
            // The X: line itself has just counted as read; a label in its string is entered
            // the first time the line runs, as a label line of the program would be.
            jumps.scan_limit = limit_before_line;
            continue;
        }
        run_handler(statement);
        return;
    }
}

}  // namespace

void run_next_line(Statement& statement) {
    conditions.error_line = -1;
    conditions.borrowed_line_flag = false;
    if (decoded_lines_on) {
        bool read_the_text = false;
        if (run_decoded_line(statement, read_the_text)) {
            if (read_the_text) {
                back_to_text(layout::line_buffer);
                run_line(statement);
            }
            return;
        }
    }
    fetch_line();
    if (program.end_of_program) {
        note_text_may_change();
        if (jumps.search_mode == 0) {
            set_near_byte(layout::line_buffer, 0);
            end_statement(with_operand(statement, layout::line_buffer));
        } else if (jumps.use_pending) {
            load_used_program(statement);
        } else {
            label_not_found();
        }
        return;
    }
    if (trace_file == nullptr) {
        if (!decoded_lines_on || !decode_fetched_line(statement)) {
            note_text_may_change();
            run_line(statement);
        }
    } else {
        trace_line_read();
        run_line(statement);
        trace_line_done();
    }
}

void run_program() {
    // The record of the statement last read: a continuation line and the U: fallback at the end
    // of the text go on with it.
    Statement statement;
    for (;;)
        run_next_line(statement);
}

}  // namespace pgmrun
