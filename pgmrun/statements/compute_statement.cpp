// C: assignments to variables, array elements and string slices.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// target [ '(' subscript ')' ] '=' expression { ';' target [ ... ] '=' expression }
void compute_from_scan() {
    for (;;) {
        skip_spaces();
        values.assign_target_mode = true;
        Lookup target = read_variable(true);
        if (target == Lookup::found) {
            skip_spaces();
            // A failed subscript only changes target, without returning, so that the shared
            // assign_target_mode is cleared below on this path too.
            if (scan_char() == '(' && !parse_subscript()) target = Lookup::failed;
        }
        values.assign_target_mode = false;
        if (target == Lookup::none) report_error(message::variable);
        if (target != Lookup::found) return;
        skip_spaces();
        bool has_equals = scan_char() == '=';
        if (has_equals) ++scan;
        if (!has_equals || !eval_expr()) {
            report_error(message::syntax);
            return;
        }
        assign_value();
        skip_spaces();
        if (scan_char() != ';') return;
        ++scan;
        // Each assignment after a ';' starts from reset statement values, and compute_decoded does
        // the same between its decoded ones.
        reset_statement_values();
    }
}

void compute_statement(const Statement& statement) {
    scan = statement.operand;
    compute_from_scan();
}

// Decodes as many assignments as it can from the left. If the first of three decodes and the
// second does not, the first is kept, compute_rest_at points at the second, and the result is
// true; if the first fails, the result is false and decode_head leaves the line to its handler.
bool decode_compute(DecodedLine& line) {
    uint16_t at = line.operand_at;
    for (;;) {
        const size_t steps_before = line.code.steps.size();
        DecodedAssignment assignment;
        if (!decode_assignment(at, line.code, assignment)) {
            // Steps already added for the assignment that failed are dropped, so line.code holds
            // only those of kept assignments.
            line.code.steps.resize(steps_before);
            line.compute_rest_at = assignment.start;
            return !line.assignments.empty();
        }
        line.assignments.push_back(assignment);
        while (near_byte(at) == ' ')
            ++at;
        if (near_byte(at) != ';') return true;
        ++at;
    }
}

// An assignment that its steps leave to the text is read from there with the rest of the line.
void compute_decoded(const DecodedLine& line) {
    // run_decoded has already reset the statement values before the first assignment.
    bool first = true;
    for (const DecodedAssignment& assignment : line.assignments) {
        if (!first) reset_statement_values();
        first = false;
        if (!run_decoded_assignment(line.code, assignment)) {
            back_to_text(assignment.start);
            compute_from_scan();
            // compute_from_scan has gone on through the later assignments as well, so continuing
            // the loop would run them twice.
            return;
        }
    }
    if (line.compute_rest_at == 0) return;
    reset_statement_values();
    back_to_text(line.compute_rest_at);
    compute_from_scan();
}

}  // namespace pgmrun
