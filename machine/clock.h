// The BIOS time of day and the DOS date, from the host clock or from a virtual clock.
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
uint64_t clock_now_ms();  // milliseconds since midnight of the start day (grows across days)
uint32_t clock_ticks();   // BIOS tick count since midnight; also stored at 0040:006C
Date clock_date();        // DOS date of "now"
void advance_virtual_ms(uint64_t ms);      // headless front-end only
void set_virtual_now_ms(uint64_t now_ms);  // never moves backwards

uint64_t ticks_to_ms(uint32_t ticks);
uint32_t ms_to_ticks(uint64_t ms);

// Waits until clock_now_ms() >= deadline_ms, or until a key is in the ring when wake_on_key;
// sleeps in the host (virtual time jumps to the deadline when no key is due first).
void wait_until_ms(uint64_t deadline_ms, bool wake_on_key);
void delay_ms(uint32_t ms);

}  // namespace machine
