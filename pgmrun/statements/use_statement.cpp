// U: calls the lines from a label up to an E: as a subroutine.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/handlers.h"

namespace pgmrun {

namespace {

// The frame of the call, to be returned to after the U: line.
void push_use_frame() {
    set_use_frame(use_depth, UseFrame{program.program_segment, program.next_line_offset,
                                      program.program_length, label_cache.base, jumps.scan_limit,
                                      jumps.last_accept_line, jumps.last_problem_line});
    ++use_depth;
    jumps.use_pending = true;
}

}  // namespace

// LABEL [,ENTRY] or any other jump target
void use_statement(const Statement& statement) {
    if (use_depth == use_frames_max) {
        report_error(message::uspace);
        return;
    }
    push_use_frame();
    jump_statement(statement);
}

// A call with no frame left reports it from the text.
void use_decoded(const DecodedLine& line, const Statement& statement) {
    if (use_depth == use_frames_max) {
        run_from_text(line, statement);
        return;
    }
    push_use_frame();
    jump_decoded(line);
}

}  // namespace pgmrun
