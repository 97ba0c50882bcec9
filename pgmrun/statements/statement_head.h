// The head of a statement line (label, statement letter, modifiers and conditions), read into
// the statement record before the statement runs, and the call of the statement's handler.
#pragma once

#include <cstdint>

#include "pgmrun/line/statement.h"

namespace pgmrun {

// What a letter between the statement letter and the colon did.
enum class HeadLetterOutcome { more, skipped, end };
// One such letter into the record: a modifier, the direction of the file statements (kept from
// statement to statement as it is read), or a condition, which skips the statement when it
// fails; end for a letter that is none of these.
HeadLetterOutcome read_head_letter(Statement& statement, uint8_t letter);
// What the letters read leave for the statements after them, also when the statement is skipped:
// output and key reading follow the modifiers.
void keep_head_modifiers(const Statement& statement);

// [*label] (letter {modifier} | ':') [(condition)] ':' - the head of the statement line at the
// scan pointer, into the record; false when the line runs nothing. A continuation line keeps the
// record of the T: before it.
bool read_statement_head(Statement& statement);
// [(condition)] ':' - the end of the head, after the letters and the values reset; false when the
// statement does not run.
bool read_condition_and_colon(Statement& statement);

// The statement's handler, by the dispatch table ("op code error" for a letter without one).
void run_handler(const Statement& statement);

}  // namespace pgmrun
