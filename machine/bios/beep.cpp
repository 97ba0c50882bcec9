// The bell of the BIOS teletype, played through timer channel 2 and the speaker bits of port 61h.
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/speaker.h"

namespace machine {

void bios_beep() {
    constexpr uint16_t beep_divisor = 1331;  // 896 Hz
    constexpr uint32_t beep_ms = 31 * 1000 / 64;
    uint8_t saved = port_in(speaker_port);
    port_out(timer_control_port, timer_2_square_wave);
    port_out(timer_2_data_port, uint8_t(beep_divisor));
    port_out(timer_2_data_port, uint8_t(beep_divisor >> 8));
    port_out(speaker_port, uint8_t(saved | speaker_on_bits));
    delay_ms(beep_ms);
    port_out(speaker_port, saved);
}

}  // namespace machine
