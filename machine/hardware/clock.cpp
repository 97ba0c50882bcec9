// The machine clock: host or virtual time, the date, and the throttle of host clock reads.
#include "machine/hardware/clock.h"

#include <chrono>
#include <ctime>

namespace machine {

namespace {

using HostClock = std::chrono::steady_clock;

// The one state behind the clock functions, filled by set_clock. Time is a count of milliseconds
// from midnight of start_date: with the virtual source it is stored in virtual_now_ms, with the
// host source it is computed from host_start at each reading. The date is derived from that count,
// so start_date stays fixed as days pass.
struct ClockState {
    ClockSource source = ClockSource::host;
    Date start_date{};
    uint32_t start_ms_of_day = 0;
    uint64_t virtual_now_ms = 0;         // virtual source: ms since midnight of the start day
    HostClock::time_point host_start{};  // host source: when start_ms_of_day was true
    uint64_t last_day = 0;               // day of the time clock_day_changed was last given
};

ClockState state;

Date host_local_date(uint32_t& ms_of_day) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // Milliseconds since local midnight: 01:02:03.004 gives 3723004. The fraction comes from the
    // system clock, as std::tm holds whole seconds only.
    ms_of_day = uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms);
    return Date{uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday),
                uint8_t(local.tm_wday)};
}

// Counting in sys_days carries over month ends and leap days: 28 February 1992 plus 2 days is 1
// March. The weekday is computed from the result; the one in `date` is ignored.
Date add_days(const Date& date, uint64_t days) {
    using namespace std::chrono;
    sys_days start = year_month_day{year{date.year}, month{date.month}, day{date.day}};
    sys_days then = start + std::chrono::days{int64_t(days)};
    year_month_day ymd{then};
    return Date{uint16_t(int(ymd.year())), uint8_t(unsigned(ymd.month())),
                uint8_t(unsigned(ymd.day())), uint8_t(weekday{then}.c_encoding())};
}

// Elapsed time comes from the steady clock, so setting the host's wall clock during a run does not
// make this time jump.
uint64_t host_ms_at(HostClock::time_point now) {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - state.host_start);
    return state.start_ms_of_day + uint64_t(elapsed.count());
}

}  // namespace

void set_clock(ClockSource source, Date start_date, uint32_t start_ms_of_day) {
    state = ClockState{};
    state.source = source;
    if (source == ClockSource::host) {
        // The wall time and the steady reading are taken back to back because host_ms_at treats
        // them as the same moment.
        state.start_date = host_local_date(state.start_ms_of_day);
        state.host_start = HostClock::now();
    } else {
        state.start_date = add_days(start_date, 0);  // derives the weekday
        // A start beyond one day wraps without moving the date: 90000000 becomes 3600000, one
        // o'clock.
        state.start_ms_of_day = uint32_t(start_ms_of_day % ms_per_day);
        state.virtual_now_ms = state.start_ms_of_day;
    }
    state.last_day = 0;
}

ClockSource clock_source() {
    return state.source;
}

uint64_t clock_now_ms() {
    if (state.source == ClockSource::virtual_time) return state.virtual_now_ms;
    return host_ms_at(HostClock::now());
}

uint64_t clock_ms_at_host_ns(int64_t host_ns) {
    if (state.source == ClockSource::virtual_time) return state.virtual_now_ms;
    // host_ns must count from the steady clock's own epoch, as the values of read_host_clock_ns
    // do.
    return host_ms_at(HostClock::time_point(
        std::chrono::duration_cast<HostClock::duration>(std::chrono::nanoseconds(host_ns))));
}

bool clock_day_changed(uint64_t now_ms) {
    const uint64_t today = now_ms / ms_per_day;
    // Compares for any difference, so a jump over several days is reported once, and so is a step
    // back to an earlier day.
    if (today == state.last_day) return false;
    state.last_day = today;
    return true;
}

void note_host_clock_read(HostClockThrottle& throttle, int64_t now_ns) {
    int64_t gap_ns = now_ns - throttle.last_read_ns;
    throttle.last_read_ns = now_ns;
    // Gaps from 0.1 ms up to 1 ms leave the stride as it is. Six short gaps in a row take it from
    // 1 to its limit of 64.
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
    // Moves only when a poll is granted, so refused calls do not postpone the next one.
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
    // One tick is about 54.93 ms and gives 55, which ms_to_ticks turns back into 1; rounded down,
    // 54 would give 0. The product needs 64 bits.
    return (uint64_t{ticks} * ms_per_day + ticks_per_day - 1) / ticks_per_day;
}

uint32_t ms_to_ticks(uint64_t ms) {
    uint64_t days = ms / ms_per_day;
    uint64_t rest = ms % ms_per_day;
    // Whole days convert exactly, and only the rest is rounded down: 86400055 ms gives 1573040 + 1
    // ticks.
    return uint32_t(days * ticks_per_day + rest * ticks_per_day / ms_per_day);
}

}  // namespace machine
