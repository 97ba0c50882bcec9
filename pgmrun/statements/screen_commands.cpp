#include "pgmrun/line/errors.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"

namespace pgmrun {

// TS: the screen-command form. The command language belongs with the graphics modes, which this
// interpreter does not have yet, so the line is reported like a statement without a handler
// rather than typed as text or silently passed over.
void screen_commands(const Statement&) {
    report_error(message::op_code);
}

}  // namespace pgmrun
