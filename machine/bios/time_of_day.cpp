// The tick count at 0040:006C and the waits on the clock.
#include "machine/bios/time_of_day.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

HostClockThrottle tick_throttle;  // key checks' reads of the host clock

// The milliseconds of the clock [from_ms, until_ms) that give the same tick count, all on the
// day when the count was last worked out: a key check in a tight loop asks the count every
// millisecond of virtual time, where it changes every 55.
struct TickSpan {
    uint64_t from_ms = 1;
    uint64_t until_ms = 0;  // empty at first
    uint32_t ticks = 0;
};
TickSpan tick_span;

uint32_t ticks_at(uint64_t now) {
    if (now >= tick_span.from_ms && now < tick_span.until_ms) return tick_span.ticks;
    if (clock_day_changed(now)) write_byte(bios_data::segment, bios_data::midnight_flag, 1);
    const uint64_t day_start = now - now % ms_per_day;
    const uint32_t ticks = ms_to_ticks(now % ms_per_day);
    tick_span = {day_start + ticks_to_ms(ticks),
                 std::min(day_start + ticks_to_ms(ticks + 1), day_start + ms_per_day), ticks};
    return ticks;
}

uint32_t store_ticks(uint64_t now) {
    const uint32_t ticks = ticks_at(now);
    // The count lies in the data area, which no video window covers.
    std::memcpy(memory().bytes.data() + linear(bios_data::segment, bios_data::tick_count), &ticks,
                sizeof ticks);
    return ticks;
}

}  // namespace

void reset_tick_count() {
    tick_span = TickSpan{};
}

uint32_t clock_ticks() {
    return store_ticks(clock_now_ms());
}

void keep_tick_count() {
    if (clock_source() == ClockSource::virtual_time) {
        store_ticks(clock_now_ms());
        return;
    }
    if (!host_clock_due(tick_throttle)) return;
    store_ticks(clock_ms_at_host_ns(read_host_clock_ns(tick_throttle)));
}

void wait_until_ms(uint64_t deadline_ms, bool wake_on_key) {
    auto done = [&] { return clock_now_ms() >= deadline_ms || (wake_on_key && ring_has_key()); };
    if (done()) return;
    HostLink& link = host_link();
    if (link.wait != nullptr) {
        while (!done())
            link.wait(deadline_ms, wake_on_key);
        return;
    }
    // Without a front-end no key can arrive: only the time passes.
    if (clock_source() == ClockSource::virtual_time) {
        set_virtual_now_ms(deadline_ms);
        return;
    }
    for (uint64_t now = clock_now_ms(); now < deadline_ms; now = clock_now_ms()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(deadline_ms - now));
    }
}

void delay_ms(uint32_t ms) {
    wait_until_ms(clock_now_ms() + ms, false);
}

}  // namespace machine
