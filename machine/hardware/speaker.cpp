// Timer channel 2 and port 61h, and the record of the tones they give the speaker.
#include "machine/hardware/speaker.h"

#include "machine/hardware/clock.h"
#include "machine/hardware/ports.h"

namespace machine {

namespace {

constexpr uint8_t select_counter_2 = 0x80;  // control word bits 6-7
constexpr uint8_t select_mask = 0xC0;
constexpr uint8_t access_latch = 0;  // control word bits 4-5 = 00: latch the count
constexpr uint8_t gate_bit = 0x01;
constexpr uint8_t data_bit = 0x02;
constexpr uint8_t kept_bits = 0x0C;
constexpr uint8_t refresh_bit = 0x10;
constexpr uint8_t output_bit = 0x20;
// Sound above this is not heard and would only alias at 44.1 kHz.
constexpr double highest_audible_hz = 20000.0;
// A read of the counter moves it on by one step of a square-wave count, so that programs
// that poll it see it move even while the machine clock stands still.
constexpr uint16_t count_step = 2;

struct SpeakerState {
    TimerChannel timer{};
    SpeakerControl control{};
    std::vector<SpeakerSegment> record{SpeakerSegment{}};
    uint64_t record_start_ms = 0;
};

SpeakerState state;

double audible_frequency() {
    const TimerChannel& t = state.timer;
    bool square_or_pulses = (t.mode & 3) == 2 || (t.mode & 3) == 3;
    if (!state.control.timer_gate || !state.control.speaker_data || !t.counting ||
        !square_or_pulses) {
        return 0;
    }
    double frequency = double(timer_clock_hz) / (t.reload == 0 ? 65536.0 : double(t.reload));
    return frequency <= highest_audible_hz ? frequency : 0;
}

// Closes the open segment when what is heard changes; changes within the same millisecond
// replace each other.
void update_sound() {
    double frequency = audible_frequency();
    SpeakerSegment& open = state.record.back();
    if (frequency == open.frequency_hz) return;
    uint64_t now = clock_now_ms();
    if (open.start_ms >= now && state.record.size() > 1) {
        state.record.pop_back();
        if (state.record.back().frequency_hz == frequency) {
            state.record.back().end_ms = SpeakerSegment{}.end_ms;
            return;
        }
        state.record.back().end_ms = now;
    } else if (open.start_ms >= now) {
        open.frequency_hz = frequency;
        return;
    } else {
        open.end_ms = now;
    }
    state.record.push_back(SpeakerSegment{now, SpeakerSegment{}.end_ms, frequency});
}

void load_count(uint16_t count) {
    state.timer.reload = count;
    state.timer.count = count;
    state.timer.counting = true;
    update_sound();
}

uint8_t read_count_byte(uint16_t count, bool& high_next) {
    switch (state.timer.access) {
        case 1:
            return uint8_t(count);
        case 2:
            return uint8_t(count >> 8);
        default:
            high_next = !high_next;
            return high_next ? uint8_t(count) : uint8_t(count >> 8);
    }
}

}  // namespace

void reset_speaker() {
    state = SpeakerState{};
    state.record_start_ms = clock_now_ms();
    state.record.front().start_ms = state.record_start_ms;
}

double speaker_frequency_hz() {
    return state.record.back().frequency_hz;
}

const std::vector<SpeakerSegment>& speaker_segments() {
    return state.record;
}

uint64_t speaker_record_start_ms() {
    return state.record_start_ms;
}

void timer_control_write(uint8_t value) {
    if ((value & select_mask) != select_counter_2) return;
    TimerChannel& t = state.timer;
    uint8_t access = uint8_t((value >> 4) & 3);
    if (access == access_latch) {
        if (!t.latched) {
            t.latched = true;
            t.latch = t.count;
        }
        return;
    }
    t.access = access;
    t.mode = uint8_t((value >> 1) & 7);
    t.high_byte_next = false;
    t.read_high_next = false;
    t.latched = false;
    // A control word stops the counter until a new count is written.
    t.counting = false;
    update_sound();
}

void timer_2_data_write(uint8_t value) {
    TimerChannel& t = state.timer;
    switch (t.access) {
        case 1:
            load_count(value);
            break;
        case 2:
            load_count(uint16_t(value << 8));
            break;
        default:
            if (!t.high_byte_next) {
                t.low_byte = value;
                t.high_byte_next = true;
            } else {
                t.high_byte_next = false;
                load_count(uint16_t(value << 8 | t.low_byte));
            }
    }
}

uint8_t timer_2_data_read() {
    TimerChannel& t = state.timer;
    if (t.latched) {
        uint8_t byte = read_count_byte(t.latch, t.read_high_next);
        if (t.access != 3 || !t.read_high_next) t.latched = false;
        return byte;
    }
    if (t.counting && state.control.timer_gate) {
        uint32_t period = t.reload == 0 ? 0x10000 : t.reload;
        t.count = uint16_t(t.count > count_step ? t.count - count_step : period - count_step);
    }
    return read_count_byte(t.count, t.read_high_next);
}

uint8_t speaker_control_read() {
    SpeakerControl& c = state.control;
    c.refresh = !c.refresh;
    if (c.timer_gate && state.timer.counting) c.timer_output = !c.timer_output;
    return uint8_t((c.timer_gate ? gate_bit : 0) | (c.speaker_data ? data_bit : 0) | c.other_bits |
                   (c.refresh ? refresh_bit : 0) | (c.timer_output ? output_bit : 0));
}

void speaker_control_write(uint8_t value) {
    SpeakerControl& c = state.control;
    c.timer_gate = (value & gate_bit) != 0;
    c.speaker_data = (value & data_bit) != 0;
    c.other_bits = uint8_t(value & kept_bits);
    // With the gate low, a square-wave counter holds its output high.
    if (!c.timer_gate) c.timer_output = true;
    update_sound();
}

}  // namespace machine
