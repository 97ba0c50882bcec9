// P:, W:, X:, K:, V: and S:.
#pragma once

namespace pgmrun {

void problem_statement();  // P:
void wait_statement();     // W:
void execute_statement();  // X:
void keep_statement();     // K:
void run_statement();      // V:
void sound_statement();    // S:

extern bool commands_refused;  // --no-commands

// Start-up: the record file of K: is "k.rec" until P:k names another.
void init_record_file_name();

}  // namespace pgmrun
