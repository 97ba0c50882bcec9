// The speed constants: the busy-loop passes of a sound unit (S:) and of a delay unit (the screen
// command d, G:'s w), as start-up calibrates them, and the real time each stands for.
#pragma once

#include <cstdint>

namespace pgmrun {

extern uint16_t speed_constant_sound;  // passes of one S: duration unit
extern uint16_t speed_constant_delay;  // passes of one screen-command delay unit

void calibrate_speed(uint8_t machine_id);
// Real-time lengths of one unit, derived from the constants' ratio to their calibrated values:
// a sound unit is about one clock tick, a delay unit about a third of one.
double sound_unit_ms();
double delay_unit_ms();
// Waits n delay units, each as long as start-up measured its busy loop to take; none for n <= 0.
// Ctrl-C ends the run during the wait.
void delay_units(int16_t n);

}  // namespace pgmrun
