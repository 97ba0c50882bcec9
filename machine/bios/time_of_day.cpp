// The tick count at 0040:006C and the waits on the clock.
#include "machine/bios/time_of_day.h"

#include <chrono>
#include <thread>

#include "machine/bios/bios_data.h"
#include "machine/bios/host_link.h"
#include "machine/bios/keyboard.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

HostClockThrottle tick_throttle;  // key checks' reads of the host clock

uint32_t store_ticks(uint64_t now) {
    if (clock_day_changed(now)) write_byte(bios_data::segment, bios_data::midnight_flag, 1);
    uint32_t ticks = ms_to_ticks(now % ms_per_day);
    write_word(bios_data::segment, bios_data::tick_count, uint16_t(ticks));
    write_word(bios_data::segment, bios_data::tick_count + 2, uint16_t(ticks >> 16));
    return ticks;
}

}  // namespace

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
