// The operand level of the expression evaluator, shared by the operator levels.
#pragma once

namespace pgmrun {

// An operand at the scan pointer, which stands on no blank: parenthesised expression, number
// literal, special, variable or string literal; the blanks after it are skipped. False when none
// stands there.
bool eval_primary();

}  // namespace pgmrun
