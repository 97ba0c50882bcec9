// E: return from a subroutine (and from a program entered as one), or the end of the run.
#include "machine/dos/arena.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/handlers.h"

namespace pgmrun {

namespace {

// Back to the caller of the innermost U: (the end of the run when there is none).
void return_from_use() {
    if (use_depth == 0) stop_program();
    --use_depth;
    const UseFrame frame = use_frame(use_depth);
    program.next_line_offset = frame.return_offset;
    program.program_length = frame.program_length;
    jumps.last_accept_line = frame.last_accept_line;
    jumps.last_problem_line = frame.last_problem_line;
    program.end_of_program = false;

    if (frame.program_segment != program.program_segment) {
        // The subroutine was a program file of its own: its block and labels go.
        machine::free_paragraphs(program.program_segment);
        program.program_segment = frame.program_segment;
        jumps.scan_limit = frame.scan_limit;
        label_cache.top = label_cache.base;
        label_cache.base = frame.cache_base;
    }
    jumps.use_pending = false;
}

}  // namespace

// [LABEL]: with a label, the caller continues at that label instead of after the U:
void end_statement(const Statement& statement) {
    scan = statement.operand;
    return_from_use();
    if (scan_char() != 0) {
        // The operand belongs to the callee's text, which is no longer the program being run.
        conditions.borrowed_line_flag = true;
        jump_statement(statement);
    }
}

// A return into the same program as it stands: one from a program file of its own gives its
// block back, and one into a program of another length (an L: since the call) changes what the
// lines are; the text's E: does those.
void end_decoded(const DecodedLine& line, const Statement& statement) {
    if (use_depth != 0) {
        const UseFrame frame = use_frame(uint16_t(use_depth - 1));
        if (frame.program_segment != program.program_segment ||
            frame.program_length != program.program_length) {
            run_from_text(line, statement);
            return;
        }
    }
    return_from_use();
}

}  // namespace pgmrun
