// Timer channel 2, port 61h and the speaker's record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine/hardware/clock.h"
#include "machine/hardware/ports.h"
#include "machine/hardware/speaker.h"
#include "tests/machine/boot_fixture.h"

using namespace machine;

namespace {

// The control word goes first because it tells the timer which count bytes to expect at port 42h.
// Giving fewer bytes than it asks for leaves the count incomplete, which some cases do on purpose.
void program_timer(uint8_t control, std::vector<uint8_t> count_bytes) {
    port_out(0x43, control);
    for (uint8_t byte : count_bytes)
        port_out(0x42, byte);
}

void play_divisor(uint16_t divisor, uint32_t length_ms) {
    // 0xB6 selects counter 2, low byte then high byte, as a square wave. The divisor 2710 is
    // 0x0A96 and goes out as 0x96, 0x0A.
    program_timer(0xB6, {uint8_t(divisor), uint8_t(divisor >> 8)});
    // Bit 0 opens the counter's gate and bit 1 passes its output to the speaker; the tone lasts
    // for the virtual time between this write and the one that clears both.
    port_out(0x61, 0x03);
    advance_virtual_ms(length_ms);
    port_out(0x61, 0x00);
}

// A square wave rises once a period, so the count over one second is the frequency. A wave already
// high at the first sample is not counted there, one reason for the tolerance of 1 in the tests.
int rising_edges(const std::vector<int16_t>& samples) {
    int edges = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] <= 0 && samples[i] > 0) ++edges;
    }
    return edges;
}

// Lengths in samples of the runs of sound between silences.
std::vector<size_t> sounding_runs(const std::vector<int16_t>& samples) {
    std::vector<size_t> runs;
    size_t run = 0;
    for (int16_t s : samples) {
        if (s != 0) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run still sounding at the last sample has no silence to close it.
    if (run > 0) runs.push_back(run);
    return runs;
}

}  // namespace

using SpeakerTest = BootedMachine;

TEST_F(SpeakerTest, NoteValue271GivesAbout440Hz) {
    uint64_t start = clock_now_ms();
    // The divisor 2710 gives 1193182 / 2710, about 440.3 Hz.
    play_divisor(271 * 10, 1000);
    std::vector<int16_t> samples;
    render_speaker(start, start + 1000, samples);
    ASSERT_EQ(samples.size(), speaker_sample_rate_hz);
    EXPECT_NEAR(rising_edges(samples), 440, 1);
    EXPECT_EQ(speaker_frequency_hz(), 0) << "off again";
}

TEST_F(SpeakerTest, WhatIsHeardFollowsTheTimerAndPort61) {
    struct Case {
        const char* what;
        uint8_t control;
        std::vector<uint8_t> count;
        uint8_t port_61;
        // Zero means that no tone is heard.
        double frequency_hz;
    };
    // A control word for one byte leaves the other at zero: 0x0A as high byte only is a count of
    // 2560. A count of 10 would give about 119 kHz and is reported as silence. 0x36 addresses
    // counter 0, so counter 2 still has no count.
    const Case cases[] = {
        {"square wave, gate and data on", 0xB6, {0x96, 0x0A}, 0x03, 1193182.0 / 2710},
        {"gate only", 0xB6, {0x96, 0x0A}, 0x01, 0},
        {"data only", 0xB6, {0x96, 0x0A}, 0x02, 0},
        {"control word without a count", 0xB6, {}, 0x03, 0},
        {"half of the count", 0xB6, {0x96}, 0x03, 0},
        {"count 0 stands for 65536", 0xB6, {0, 0}, 0x03, 1193182.0 / 65536},
        {"low byte only", 0x96, {0x80}, 0x03, 1193182.0 / 0x80},
        {"high byte only", 0xA6, {0x0A}, 0x03, 1193182.0 / 0x0A00},
        {"rate generator", 0xB4, {0x96, 0x0A}, 0x03, 1193182.0 / 2710},
        {"one-shot mode is no tone", 0xB0, {0x96, 0x0A}, 0x03, 0},
        {"above hearing", 0xB6, {10, 0}, 0x03, 0},
        {"another counter's control word", 0x36, {}, 0x03, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new boot for each case keeps the last count from sounding in cases that load none or
        // only half of one.
        boot_with(Adapter::vga);
        program_timer(c.control, c.count);
        port_out(0x61, c.port_61);
        EXPECT_NEAR(speaker_frequency_hz(), c.frequency_hz, 0.01);
    }
}

TEST_F(SpeakerTest, RecordKeepsNoteLengthsAndRests) {
    advance_virtual_ms(10);  // the record opens with a stretch of silence
    uint64_t start = clock_now_ms();
    play_divisor(2710, 100);
    advance_virtual_ms(50);
    play_divisor(3000, 200);
    port_out(0x61, 0x03);
    port_out(0x61, 0x00);  // on and off within one millisecond leaves no trace
    advance_virtual_ms(10);

    const std::vector<SpeakerSegment>& record = speaker_segments();
    // Opening silence, first note, 50 ms rest, second note and closing silence; the switch on and
    // off must add no sixth segment.
    ASSERT_EQ(record.size(), 5u);
    EXPECT_EQ(record[1].start_ms, start);
    EXPECT_EQ(record[1].end_ms, start + 100);
    EXPECT_EQ(record[2].frequency_hz, 0);
    EXPECT_EQ(record[3].start_ms, start + 150);
    EXPECT_EQ(record[3].end_ms, start + 350);
    EXPECT_EQ(record[4].frequency_hz, 0);

    std::vector<int16_t> samples;
    // 360 ms reach 10 ms past the second note, so both runs end in silence.
    render_speaker(start, start + 360, samples);
    std::vector<size_t> runs = sounding_runs(samples);
    ASSERT_EQ(runs.size(), 2u);
    // At 44100 samples a second, 100 ms make 4410 samples and 200 ms make 8820.
    EXPECT_NEAR(double(runs[0]), 4410, 2);
    EXPECT_NEAR(double(runs[1]), 8820, 2);
}

TEST_F(SpeakerTest, SpansRenderedOneAfterTheOtherJoinWithoutASeam) {
    uint64_t start = clock_now_ms();
    play_divisor(1234, 77);
    std::vector<int16_t> whole, first, second;
    render_speaker(start, start + 90, whole);
    // The cut at 33 ms falls inside the tone and between two samples (33 * 44.1 = 1455.3). Both
    // the wave's phase and the rounding must therefore agree between the spans, or samples would
    // differ, be lost or be doubled.
    render_speaker(start, start + 33, first);
    render_speaker(start + 33, start + 90, second);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);
}

TEST_F(SpeakerTest, WavFileHoldsTheWholeRecord) {
    play_divisor(2710, 500);
    advance_virtual_ms(500);
    auto path = std::filesystem::temp_directory_path() /
                ("speaker_test_" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(write_wav(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Removed before the contents are checked, so a failed check leaves no file behind.
    std::filesystem::remove(path);
    // A 44-byte header, then two bytes for each sample of one second: half tone, half silence.
    ASSERT_EQ(bytes.size(), 44u + 2 * speaker_sample_rate_hz);
    // Reads an n-byte little-endian number by starting at its highest byte: 44 AC 00 00 in hex
    // gives 0xAC44, or 44100.
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | bytes[at + i];
        return v;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(22, 2), 1u) << "mono";
    EXPECT_EQ(le(24, 4), 44100u);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(le(40, 4), 2 * speaker_sample_rate_hz);
    std::vector<int16_t> samples;
    for (size_t at = 44; at < bytes.size(); at += 2)
        samples.push_back(int16_t(le(at, 2)));
    // The first half second holds the tone, so about 440.3 / 2 = 220 periods are expected.
    std::vector<int16_t> tone(samples.begin(), samples.begin() + 22050);
    EXPECT_NEAR(rising_edges(tone), 220, 1);
    EXPECT_EQ(sounding_runs(samples).size(), 1u);
}

TEST_F(SpeakerTest, PortsReadBackAsTheHardwareDoes) {
    port_out(0x61, 0x0F);
    uint8_t first = port_in(0x61);
    uint8_t second = port_in(0x61);
    EXPECT_EQ(first & 0x0F, 0x0F);
    EXPECT_EQ((first ^ second) & 0x10, 0x10) << "refresh bit flips";

    program_timer(0xB6, {0x34, 0x12});
    // The latch freezes a copy of the count, so its low and high bytes belong to one moment
    // although they are read separately.
    port_out(0x43, 0x80);  // latch counter 2
    uint8_t low = port_in(0x42);
    uint8_t high = port_in(0x42);
    uint16_t latched = uint16_t(high << 8 | low);
    EXPECT_LE(latched, 0x1234);
    // The count starts at 0x1234 and runs down, so it may have lost only a little by the time it
    // is latched.
    EXPECT_GT(latched, 0x1200);
    uint16_t later = uint16_t(port_in(0x42) | port_in(0x42) << 8);
    EXPECT_LT(later, latched) << "the count runs down between reads";
}
