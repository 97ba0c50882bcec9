// The speed constants and the real time of their units.
#include "pgmrun/pc/speed.h"

#include "machine/bios/time_of_day.h"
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

uint64_t delay_units_ms(int16_t n) {
    return n <= 0 ? 0 : uint64_t(n * delay_unit_ms() + 0.5);
}

void delay_units(int16_t n) {
    if (n <= 0) return;
    machine::wait_until_ms(machine::clock_now_ms() + delay_units_ms(n), false);
}

}  // namespace pgmrun
