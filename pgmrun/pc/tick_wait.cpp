// Waits measured in BIOS clock ticks.
#include "pgmrun/pc/tick_wait.h"

#include "machine/bios/time_of_day.h"

namespace pgmrun {

uint32_t ticks_now() {
    return machine::ms_to_ticks(machine::clock_now_ms());
}

void sleep_until_tick(uint32_t deadline, bool wake_on_key) {
    machine::wait_until_ms(deadline == no_deadline ? UINT64_MAX : machine::ticks_to_ms(deadline),
                           wake_on_key);
}

}  // namespace pgmrun
