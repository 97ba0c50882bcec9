// The machine's clock: the time of day and the date, from the host clock or from a virtual clock.
#pragma once

#include <cstdint>

namespace machine {

constexpr uint32_t ticks_per_day = 0x1800B0;  // 18.2065 ticks a second, 1573040 a day
constexpr uint64_t ms_per_day = 86400000;

enum class ClockSource { host, virtual_time };

struct Date {
    uint16_t year = 1990;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t weekday = 1;  // 0 = Sunday
};

// Virtual time starts at `start_ms_of_day` on `start_date` and moves only when advanced.
void set_clock(ClockSource source, Date start_date, uint32_t start_ms_of_day);
ClockSource clock_source();
uint64_t clock_now_ms();  // milliseconds since midnight of the start day (grows across days)
// clock_now_ms() at a reading of the host's monotonic clock (nanoseconds); the virtual clock
// gives its own time.
uint64_t clock_ms_at_host_ns(int64_t host_ns);
// True when `now_ms` falls on another day than the time last given here (the start day at first).
bool clock_day_changed(uint64_t now_ms);
Date clock_date();                         // date of "now"
void advance_virtual_ms(uint64_t ms);      // headless front-end only
void set_virtual_now_ms(uint64_t now_ms);  // never moves backwards

uint64_t ticks_to_ms(uint32_t ticks);
uint32_t ms_to_ticks(uint64_t ms);

// Reading the host clock costs more than a key check of a program in a tight loop, so code
// called on every check reads it only on every `stride`-th call. The stride doubles while reads
// come less than a tenth of a millisecond apart and drops back to 1 as soon as one comes a
// millisecond or more after the one before: a program that checks seldom is looked at each time.
struct HostClockThrottle {
    uint32_t calls = 0;
    uint32_t stride = 1;
    int64_t last_read_ns = 0;
};
inline constexpr uint32_t host_clock_stride_max = 64;
// True when this call is to read the host clock.
inline bool host_clock_due(HostClockThrottle& throttle) {
    if (++throttle.calls < throttle.stride) return false;
    throttle.calls = 0;
    return true;
}
// Tells the throttle the time of the read it asked for (nanoseconds of a monotonic clock).
void note_host_clock_read(HostClockThrottle& throttle, int64_t now_ns);
// Reads the host's monotonic clock (nanoseconds) for a read the throttle asked for, and notes it.
int64_t read_host_clock_ns(HostClockThrottle& throttle);

// A front-end's look at its input while a program computes: at most once a millisecond of host
// time, with the host clock read as the throttle allows.
struct HostInputPoll {
    HostClockThrottle throttle{};
    int64_t last_poll_ns = 0;
};
bool host_input_interval_passed(HostInputPoll& poll);
inline bool host_input_due(HostInputPoll& poll) {
    return host_clock_due(poll.throttle) && host_input_interval_passed(poll);
}

}  // namespace machine
