// L: replace the running program by another program file.
#include <string>

#include "machine/dos/arena.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

// Every program entered through U: goes with the calls in progress. A block shows up once for
// each frame pushed while it ran, so each one is released at the first of its frames only.
void release_entered_programs(uint16_t linking_segment) {
    uint16_t previous = program.main_program_area;
    for (uint16_t i = 0; i <= use_depth; ++i) {
        const uint16_t segment = i < use_depth ? use_frame(i).program_segment : linking_segment;
        if (segment != previous && segment != program.main_program_area) {
            machine::free_paragraphs(segment);
        }
        previous = segment;
    }
    use_depth = 0;
}

}  // namespace

// NAME [,LABEL]
void link_statement(const Statement& statement) {
    scan = statement.operand;
    std::string name;
    while (scan_char() > ' ' && scan_char() != ',') {
        name += char(scan_char());
        ++scan;
    }
    name += ".PGM";
    const Unscramble unscramble = statement.modifiers.j_flag && statement.modifiers.hold_flag
                                      ? Unscramble::no
                                      : Unscramble::yes;

    const uint16_t linking_segment = program.program_segment;
    program.program_segment = program.main_program_area;
    uint16_t length =
        load_program_file(program.main_program_area, name, unscramble, program.program_capacity);
    if (length == 0) {
        length = load_program_file(program.main_program_area, find_on_path(name, "PIPATH"),
                                   unscramble, program.program_capacity);
    }
    program.program_length = length;
    if (length == 0) {
        report_error(message::link);
        stop_program();
    }
    if (length >= program.program_capacity) {
        report_error(message::program_too_long);
        stop_program();
    }

    label_cache.base = label_cache.block;
    label_cache.top = label_cache.block;
    jumps.last_accept_line = 0;
    jumps.scan_limit = 0;
    jumps.last_problem_line = 0;
    jumps.use_pending = false;
    program.next_line_offset = 0;
    program.end_of_program = false;
    release_entered_programs(linking_segment);

    if (statement.modifiers.x_flag) clear_variables();

    skip_spaces();
    if (scan_char() == ',') {
        ++scan;
        skip_spaces();
        // The label is read from the old program's line, which must not be rewritten.
        conditions.borrowed_line_flag = true;
        jump_statement(with_operand(statement, scan));
    }
}

}  // namespace pgmrun
