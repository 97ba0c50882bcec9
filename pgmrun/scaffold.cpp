// Temporary definitions that let the pieces of the interpreter link while they are being
// built. Whoever implements one of these removes it from here; this file goes when it is empty.
#include <cstdlib>

#include "pgmrun/core/errors.h"
#include "pgmrun/core/options.h"
#include "pgmrun/core/program_store.h"
#include "pgmrun/core/start_up.h"
#include "pgmrun/core/statement.h"
#include "pgmrun/core/labels.h"
#include "pgmrun/core/system_statements.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// --- screen commands ---
void screen_commands() {}

// --- values (C:, D:, evaluator, variables) ---
int16_t last_length = 0;
void init_values() {}
void reset_statement_values() {}
float attempt_count() { return 0; }
void set_attempt_count(float) {}
void push_number(double) {}
void push_string(uint16_t, int16_t) {}
double pop_number() { return 0; }
StringRef pop_string() { return {}; }
int16_t truncate16(double) { return 0; }
bool parse_variable(bool) { return false; }
bool parse_subscript() { return false; }
bool eval_expr() { return false; }
int16_t eval_int() { return -9999; }
void assign_value() {}
uint16_t scratch_take(uint16_t) { return 0; }
void compute_statement() {}
void dimension_statement() {}
void clear_variables() {}
bool type_embedded_value() { return false; }

// --- answers, matching, system statements ---

}  // namespace pgmrun
