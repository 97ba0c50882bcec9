// W: waits a number of tenths of a second, or until a key is typed.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/tick_wait.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// W[h]: tenths
void wait_statement(const Statement& statement) {
    scan = statement.operand;
    uint32_t t0 = ticks_now();
    flush_keys();
    int32_t tenths = eval_int();
    if (tenths < 0) tenths = 0;
    uint32_t deadline = t0 + uint32_t(tenths * 182 / 100);
    while (ticks_now() < deadline) {
        if (keyboard_poll()) {
            if (!statement.modifiers.hold_flag) get_key_no_cursor();
            return;
        }
        sleep_until_tick(deadline, true);
    }
}

}  // namespace pgmrun
