// C: assignments to variables, array elements and string slices.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// target [ '(' subscript ')' ] '=' expression { ';' target [ ... ] '=' expression }
void compute_statement(const Statement& statement) {
    scan = statement.operand;
    for (;;) {
        skip_spaces();
        values.assign_target_mode = true;
        Lookup target = read_variable(true);
        if (target == Lookup::found) {
            skip_spaces();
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
        reset_statement_values();
    }
}

}  // namespace pgmrun
