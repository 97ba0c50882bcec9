// The statement handlers, the dispatch table that names them by letter and the statement loop.
#pragma once

#include "pgmrun/line/statement.h"

namespace pgmrun {

// A statement handler: the statement it runs, the scan pointer free for its use.
using StatementHandler = void (*)(const Statement& statement);
// The dispatch table, indexed by the lower-case statement letter; null entries are no statement.
extern StatementHandler statement_table[26];

void accept_statement(const Statement& statement);     // A:
void compute_statement(const Statement& statement);    // C:
void dimension_statement(const Statement& statement);  // D:
void end_statement(const Statement& statement);        // E:
void jump_statement(const Statement& statement);       // J:
void keep_statement(const Statement& statement);       // K:
void link_statement(const Statement& statement);       // L:
void match_statement(const Statement& statement);      // M:
void problem_statement(const Statement& statement);    // P:
void sound_statement(const Statement& statement);      // S:
void type_statement(const Statement& statement);       // T:
void screen_commands(const Statement& statement);      // T: with the modifier s
void use_statement(const Statement& statement);        // U:
void run_statement(const Statement& statement);        // V:
void wait_statement(const Statement& statement);       // W:
// X: puts the text of its string into the line buffer, which the statement loop then runs.
void execute_statement(const Statement& statement);

// The U: fallback at the end of the text: the label sought names a program file, entered as the
// subroutine; `statement` is the U: that started the search.
void load_used_program(const Statement& statement);

[[noreturn]] void run_program();

extern bool commands_refused;  // --no-commands

// Start-up: the record file of K: is "k.rec" until P:k names another.
void init_record_file_name();

}  // namespace pgmrun
