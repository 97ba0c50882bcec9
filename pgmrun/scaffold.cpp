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

// --- answers, matching, system statements ---

}  // namespace pgmrun
