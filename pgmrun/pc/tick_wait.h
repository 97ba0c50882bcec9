// Waits measured in BIOS clock ticks (W: and the answer deadline of A:).
#pragma once

#include <cstdint>

namespace pgmrun {

// A deadline that never comes: the wait lasts until a key.
constexpr uint32_t no_deadline = UINT32_MAX;

// BIOS ticks since midnight of the day the run started, counting on across midnight, so that a
// deadline that falls after midnight is still reached.
uint32_t ticks_now();
// Sleeps in the host until ticks_now() reaches `deadline`, or until a key is waiting when
// wake_on_key; headless runs move their virtual clock instead.
void sleep_until_tick(uint32_t deadline, bool wake_on_key);

}  // namespace pgmrun
