// Start-up: machine identification, speed calibration, working buffers and defaults.
#pragma once

#include <cstdint>

namespace pgmrun {

extern uint8_t machine_id;
extern uint16_t speed_constant_sound;  // passes of one S: duration unit
extern uint16_t speed_constant_delay;  // passes of one screen-command delay unit
extern int32_t random_seed;

void start_up();
// Real-time lengths of one unit, derived from the constants' ratio to their calibrated values:
// a sound unit is about one clock tick, a delay unit about a third of one.
double sound_unit_ms();
double delay_unit_ms();

}  // namespace pgmrun
