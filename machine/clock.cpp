/*
 * Keeps one time line, milliseconds since midnight of the start day, and derives the BIOS tick
 * count and the DOS date from it. The time line follows the host's steady clock or a counter that
 * moves only when told to. set_clock replaces the whole shared state, so it has to come before the
 * readings that depend on it. Tick reads also store the count in the BIOS data area and raise the
 * midnight flag when the day has changed since the previous one.
 */
#include "machine/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "machine/bios_data.h"
#include "machine/host_link.h"
#include "machine/keyboard.h"
#include "machine/memory.h"

namespace machine {

namespace {

using HostClock = std::chrono::steady_clock;

struct ClockState {
    ClockSource source = ClockSource::host;
    Date start_date{};
    uint32_t start_ms_of_day = 0;
    uint64_t virtual_now_ms = 0;         // virtual source: ms since midnight of the start day
    HostClock::time_point host_start{};  // host source: when start_ms_of_day was true
    uint64_t last_day = 0;               // day of the previous tick read, for the midnight flag
    HostClockThrottle tick_throttle{};   // key checks' reads of the host clock
};

ClockState state;

// Date and milliseconds come from one reading, so they cannot fall on different sides of midnight.
// 01:02:03.004 gives (3600 + 120 + 3) * 1000 + 4 = 3723004.
Date host_local_date(uint32_t& ms_of_day) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    ms_of_day = uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms);
    return Date{uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday),
                uint8_t(local.tm_wday)};
}

// Goes through a day count, so month ends and leap years carry over and the weekday is computed,
// not copied from `date`.
Date add_days(const Date& date, uint64_t days) {
    using namespace std::chrono;
    sys_days start = year_month_day{year{date.year}, month{date.month}, day{date.day}};
    sys_days then = start + std::chrono::days{int64_t(days)};
    year_month_day ymd{then};
    return Date{uint16_t(int(ymd.year())), uint8_t(unsigned(ymd.month())),
                uint8_t(unsigned(ymd.day())), uint8_t(weekday{then}.c_encoding())};
}

uint64_t host_ms_at(HostClock::time_point now) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - state.host_start);
    return state.start_ms_of_day + uint64_t(elapsed.count());
}

// The flag is set here but not cleared, and a jump over several days still writes a single 1. The
// count restarts with each day: its last millisecond gives 1573039 = 0x1800AF, stored as low word
// 0x00AF and high word 0x0018.
uint32_t store_ticks(uint64_t now) {
    uint64_t today = now / ms_per_day;
    if (today != state.last_day) {
        state.last_day = today;
        write_byte(bios_data::segment, bios_data::midnight_flag, 1);
    }
    uint32_t ticks = ms_to_ticks(now % ms_per_day);
    write_word(bios_data::segment, bios_data::tick_count, uint16_t(ticks));
    write_word(bios_data::segment, bios_data::tick_count + 2, uint16_t(ticks >> 16));
    return ticks;
}

}  // namespace

void set_clock(ClockSource source, Date start_date, uint32_t start_ms_of_day) {
    state = ClockState{};
    state.source = source;
    if (source == ClockSource::host) {
        state.start_date = host_local_date(state.start_ms_of_day);
        // Paired with the local time just read: later readings add steady time to it, so setting
        // the host's wall clock does not move the machine's time.
        state.host_start = HostClock::now();
    } else {
        state.start_date = add_days(start_date, 0);  // derives the weekday
        state.start_ms_of_day = uint32_t(start_ms_of_day % ms_per_day);
        state.virtual_now_ms = state.start_ms_of_day;
    }
    state.last_day = 0;
}

uint64_t clock_now_ms() {
    if (state.source == ClockSource::virtual_time) return state.virtual_now_ms;
    return host_ms_at(HostClock::now());
}

uint32_t clock_ticks() {
    return store_ticks(clock_now_ms());
}

void keep_tick_count() {
    if (state.source == ClockSource::virtual_time) {
        store_ticks(state.virtual_now_ms);
        return;
    }
    if (!host_clock_due(state.tick_throttle)) return;
    const int64_t now_ns = read_host_clock_ns(state.tick_throttle);
    store_ticks(host_ms_at(HostClock::time_point(
        std::chrono::duration_cast<HostClock::duration>(std::chrono::nanoseconds(now_ns)))));
}

// Reads at least 1 ms apart put the stride back to 1, reads under 0.1 ms apart double it up to the
// limit, and gaps in between leave it alone.
void note_host_clock_read(HostClockThrottle& throttle, int64_t now_ns) {
    int64_t gap_ns = now_ns - throttle.last_read_ns;
    throttle.last_read_ns = now_ns;
    if (gap_ns >= 1000000) {
        throttle.stride = 1;
    } else if (gap_ns < 100000 && throttle.stride < host_clock_stride_max) {
        throttle.stride *= 2;
    }
}

int64_t read_host_clock_ns(HostClockThrottle& throttle) {
    const int64_t now_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(HostClock::now().time_since_epoch())
            .count();
    note_host_clock_read(throttle, now_ns);
    return now_ns;
}

bool host_input_interval_passed(HostInputPoll& poll) {
    constexpr int64_t poll_interval_ns = 1000000;
    const int64_t now_ns = read_host_clock_ns(poll.throttle);
    if (now_ns - poll.last_poll_ns < poll_interval_ns) return false;
    // Moves only when the interval has passed; otherwise frequent callers would keep pushing the
    // next poll away.
    poll.last_poll_ns = now_ns;
    return true;
}

Date clock_date() {
    return add_days(state.start_date, clock_now_ms() / ms_per_day);
}

void advance_virtual_ms(uint64_t ms) {
    if (state.source == ClockSource::virtual_time) state.virtual_now_ms += ms;
}

void set_virtual_now_ms(uint64_t now_ms) {
    if (state.source == ClockSource::virtual_time && now_ms > state.virtual_now_ms) {
        state.virtual_now_ms = now_ms;
    }
}

// Rounded up, so that ms_to_ticks(ticks_to_ms(t)) gives t back.
uint64_t ticks_to_ms(uint32_t ticks) {
    // One tick lasts 54.925 ms. Rounded down to 54 it would convert back to tick 0; rounded up to
    // 55 it gives tick 1 again.
    return (uint64_t{ticks} * ms_per_day + ticks_per_day - 1) / ticks_per_day;
}

uint32_t ms_to_ticks(uint64_t ms) {
    uint64_t days = ms / ms_per_day;
    uint64_t rest = ms % ms_per_day;
    return uint32_t(days * ticks_per_day + rest * ticks_per_day / ms_per_day);
}

void wait_until_ms(uint64_t deadline_ms, bool wake_on_key) {
    auto done = [&] { return clock_now_ms() >= deadline_ms || (wake_on_key && ring_has_key()); };
    if (done()) return;
    HostLink& link = host_link();
    if (link.wait != nullptr) {
        // Both conditions are tested again after each wait. Under virtual time the wait has to
        // move the clock or bring a key, or this loop does not end.
        while (!done())
            link.wait(deadline_ms, wake_on_key);
        return;
    }
    // Without a front-end no key can arrive: only the time passes.
    if (state.source == ClockSource::virtual_time) {
        set_virtual_now_ms(deadline_ms);
        return;
    }
    // The test before each sleep keeps the unsigned difference from wrapping once the deadline has
    // passed.
    for (uint64_t now = clock_now_ms(); now < deadline_ms; now = clock_now_ms()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(deadline_ms - now));
    }
}

void delay_ms(uint32_t ms) {
    wait_until_ms(clock_now_ms() + ms, false);
}

}  // namespace machine
