// The BIOS time of day: the tick count in the data area, and waits on the clock that a key may
// end.
#pragma once

#include <cstdint>

#include "machine/hardware/clock.h"

namespace machine {

uint32_t clock_ticks();  // BIOS tick count since midnight; also stored at 0040:006C
// After the clock is set: the tick count is worked out afresh.
void reset_tick_count();
// The tick count at 0040:006C brought up to date, as the timer interrupt keeps it, for a key
// check: the virtual clock is read every time, the host clock as its throttle allows.
void keep_tick_count();

// Waits until clock_now_ms() >= deadline_ms, or until a key is in the ring when wake_on_key;
// sleeps in the host (virtual time jumps to the deadline when no key is due first).
void wait_until_ms(uint64_t deadline_ms, bool wake_on_key);
void delay_ms(uint32_t ms);

}  // namespace machine
