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

}  // namespace pgmrun
