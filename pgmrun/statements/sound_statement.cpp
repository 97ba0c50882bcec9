// S: plays notes and rests on the PC speaker through timer channel 2.
#include <cmath>

#include "machine/bios/time_of_day.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/speaker.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

struct SoundState {
    uint8_t saved_speaker = 0;
    uint8_t duration = 2;  // units; carries over from note to note
    double end_ms = 0;     // where the notes so far end, in clock milliseconds
};

void play_note(SoundState& sound, uint16_t divisor) {
    machine::port_out(machine::timer_control_port, machine::timer_2_square_wave);
    machine::port_out(machine::timer_2_data_port, uint8_t(divisor));
    machine::port_out(machine::timer_2_data_port, uint8_t(divisor >> 8));
    if (divisor != 0)
        machine::port_out(machine::speaker_port, sound.saved_speaker | machine::speaker_on_bits);
    // Note ends are kept unrounded so that a tune's length does not drift note by note.
    sound.end_ms += sound.duration * sound_unit_ms();
    machine::wait_until_ms(uint64_t(std::llround(sound.end_ms)), false);
    machine::port_out(machine::speaker_port, sound.saved_speaker);
}

}  // namespace

// S: note[,duration] ; note ... with *n( ... ) for repetition; a note of 0 is a rest
void sound_statement(const Statement& statement) {
    scan = statement.operand;
    SoundState sound;
    sound.saved_speaker = machine::port_in(machine::speaker_port);
    sound.end_ms = double(machine::clock_now_ms());
    uint16_t repeat_at = scan;
    int16_t repeat_count = 0;
    while (scan_char() != 0) {
        if (scan_char() == '*') {
            ++scan;
            repeat_count = eval_int();
            if (scan_char() == '(') ++scan;
            repeat_at = scan;
        } else if (scan_char() == ')') {
            ++scan;
            if (--repeat_count > 0) scan = repeat_at;
        } else {
            int16_t value = eval_int();
            bool unreadable = value == limits::no_integer;
            uint16_t divisor = uint16_t((value & 0x7FF) * 10);
            if (scan_char() == ',') {
                ++scan;
                int16_t units = eval_int();
                sound.duration = uint8_t(units < 0 ? 1 : units);
            }
            play_note(sound, divisor);
            // A note that cannot be read (eval_int's -9999) ends the statement even when no
            // error report has emptied the rest of the operand.
            if (unreadable) break;
        }
        if (scan_char() == ';') ++scan;
    }
    machine::port_out(machine::speaker_port, sound.saved_speaker);
}

}  // namespace pgmrun
