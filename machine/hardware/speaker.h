// The PC speaker: timer channel 2 (ports 42h and 43h) and the speaker bits of port 61h, with a
// record of what was heard over the machine clock, from which front-ends play or save the sound.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace machine {

constexpr uint32_t timer_clock_hz = 1193182;

// What a program writes to sound the speaker: a square wave's divisor into timer channel 2, then
// the gate and data bits of port 61h.
constexpr uint16_t timer_2_data_port = 0x42;
constexpr uint16_t timer_control_port = 0x43;
constexpr uint16_t speaker_port = 0x61;
constexpr uint8_t timer_2_square_wave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr uint8_t speaker_on_bits = 0x03;      // gate timer 2, drive the speaker
constexpr uint32_t speaker_sample_rate_hz = 44100;

// Counter 2 of the 8253/8254 programmable interval timer.
struct TimerChannel {
    uint8_t access = 3;           // control word bits 4-5: 1 low byte, 2 high byte, 3 low then high
    uint8_t mode = 3;             // control word bits 1-3 (6 and 7 act as 2 and 3)
    bool high_byte_next = false;  // the low/high flip-flop of access mode 3, for writes
    uint8_t low_byte = 0;         // low byte written, waiting for the high one
    uint16_t reload = 0;          // count loaded (0 stands for 65536)
    bool counting = false;        // a whole count has been written since the last control word
    uint16_t count = 0;           // current count as read back
    bool latched = false;         // a latch command holds `latch` for reading
    uint16_t latch = 0;
    bool read_high_next = false;  // the flip-flop for reads
};

// System control port B, port 61h.
struct SpeakerControl {
    bool timer_gate = false;    // bit 0: timer 2 counts
    bool speaker_data = false;  // bit 1: timer 2 output drives the speaker
    uint8_t other_bits = 0;     // bits 2-3 as written
    bool refresh = false;       // bit 4 on read: flips at every read
    bool timer_output = true;   // bit 5 on read: timer 2 output (flips at every read while it runs)
};

// One stretch of constant sound: a square wave of `frequency_hz`, or silence when that is 0.
struct SpeakerSegment {
    uint64_t start_ms = 0;
    uint64_t end_ms = std::numeric_limits<uint64_t>::max();  // the last segment is still open
    double frequency_hz = 0;
};

// Power-on: silence, and the record starts at the machine clock's present time.
void reset_speaker();
double speaker_frequency_hz();  // the tone heard now, 0 for silence
const std::vector<SpeakerSegment>& speaker_segments();
uint64_t speaker_record_start_ms();

// 16-bit mono samples at 44.1 kHz for the machine clock span [start_ms, end_ms). Sample n lies at
// n / 44.1 ms of the clock, so spans rendered one after the other join without a seam.
void render_speaker(uint64_t start_ms, uint64_t end_ms, std::vector<int16_t>& samples);
// The whole record, from its start to the clock's present time, as a WAV file; false when the
// file cannot be written.
bool write_wav(const std::string& path);

// Port handlers, registered by the port map.
uint8_t timer_2_data_read();
void timer_2_data_write(uint8_t value);
void timer_control_write(uint8_t value);
uint8_t speaker_control_read();
void speaker_control_write(uint8_t value);

}  // namespace machine
