// The bell of the BIOS teletype, played through timer channel 2 and the speaker bits of port 61h.
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/hardware/ports.h"

namespace machine {

namespace {

constexpr uint16_t timer_control_port = 0x43;
constexpr uint16_t timer_2_data_port = 0x42;
constexpr uint16_t speaker_port = 0x61;
constexpr uint8_t timer_2_square_wave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr uint8_t speaker_on_bits = 0x03;      // gate timer 2, drive the speaker

}  // namespace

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
