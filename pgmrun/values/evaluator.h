// The operand level of the expression evaluator, shared by the operator levels.
#pragma once

namespace pgmrun {

// An operand: parenthesised expression, number literal, special, variable or string literal;
// blanks before and after it are skipped. False when none stands at the scan pointer.
bool eval_primary();

}  // namespace pgmrun
