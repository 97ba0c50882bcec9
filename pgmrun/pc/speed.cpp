// The speed constants and the real time of their units.
#include "pgmrun/pc/speed.h"

#include <algorithm>

#include "machine/bios/time_of_day.h"
#include "machine/dos/key_check.h"
#include "machine/hardware/clock.h"

namespace pgmrun {

namespace {

// The countdown loops that time a DOS machine are not run here: the machine keeps real time,
// and its loops are taken to run at an AT-class PC's pace. 50000 passes then take 4 ticks, so
// the calibration gives 100 x (500 / 4) passes for a sound unit (one tick) and 35 x (500 / 4)
// for a delay unit (0.35 tick).
constexpr uint32_t passes_per_tick = 12500;
constexpr uint16_t calibrated_sound = passes_per_tick;
constexpr uint16_t calibrated_delay = passes_per_tick * 35 / 100;
constexpr uint8_t pcjr_machine_id = 0xFD;
constexpr uint16_t pcjr_sound = 500;
constexpr uint16_t pcjr_delay = 700;
constexpr double tick_ms = double(machine::ms_per_day) / machine::ticks_per_day;

}  // namespace

uint16_t speed_constant_sound = 0;
uint16_t speed_constant_delay = 0;

void calibrate_speed(uint8_t machine_id) {
    speed_constant_sound = calibrated_sound;
    speed_constant_delay = calibrated_delay;
    if (machine_id == pcjr_machine_id) {
        speed_constant_sound = pcjr_sound;
        speed_constant_delay = pcjr_delay;
    }
}

double sound_unit_ms() {
    return speed_constant_sound * tick_ms / passes_per_tick;
}
double delay_unit_ms() {
    return speed_constant_delay * tick_ms / passes_per_tick;
}

// The wait sleeps in slices with the DOS key check between them, so that a long one can be
// broken off with Ctrl-C as a long drawing can; it ends when the unbroken wait would.
void delay_units(int16_t n) {
    if (n <= 0) return;
    constexpr uint64_t slice_ms = 10;
    const uint64_t end_ms = machine::clock_now_ms() + uint64_t(n * delay_unit_ms() + 0.5);
    for (;;) {
        machine::wait_until_ms(std::min(end_ms, machine::clock_now_ms() + slice_ms), false);
        if (machine::clock_now_ms() >= end_ms) return;
        machine::dos_key_check();
    }
}

}  // namespace pgmrun
