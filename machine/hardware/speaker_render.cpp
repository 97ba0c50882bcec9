// The speaker's record as samples, and as a WAV file.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine/hardware/clock.h"
#include "machine/hardware/speaker.h"

namespace machine {

namespace {

// The square wave swings between 8000 and -8000, well inside the 16-bit range; silence is 0.
constexpr int16_t amplitude = 8000;
constexpr uint64_t chunk_ms = 1000;  // the WAV file is rendered a second at a time

// Index of the first sample at or after `ms` of the clock.
uint64_t first_sample_at(uint64_t ms) {
    // Adding 999 rounds up: 1 ms gives 45 (44.1 rounded up), 10 ms gives exactly 441. One span's
    // end and the next one's start yield the same index, so no sample is lost or doubled.
    return (ms * speaker_sample_rate_hz + 999) / 1000;
}

void put_le(std::FILE* file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((value >> (8 * i)) & 0xFF), file);
}

void write_wav_header(std::FILE* file, uint32_t sample_count) {
    constexpr uint32_t bytes_per_sample = 2;
    uint32_t data_bytes = sample_count * bytes_per_sample;
    std::fputs("RIFF", file);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put_le(file, 36 + data_bytes, 4);
    std::fputs("WAVEfmt ", file);
    put_le(file, 16, 4);  // format chunk size
    put_le(file, 1, 2);   // PCM
    put_le(file, 1, 2);   // mono
    put_le(file, speaker_sample_rate_hz, 4);
    put_le(file, speaker_sample_rate_hz * bytes_per_sample, 4);
    put_le(file, bytes_per_sample, 2);
    put_le(file, 16, 2);  // bits per sample
    std::fputs("data", file);
    put_le(file, data_bytes, 4);
}

}  // namespace

void render_speaker(uint64_t start_ms, uint64_t end_ms, std::vector<int16_t>& samples) {
    samples.clear();
    if (end_ms <= start_ms) return;
    const std::vector<SpeakerSegment>& record = speaker_segments();
    uint64_t first = first_sample_at(start_ms);
    uint64_t last = first_sample_at(end_ms);
    samples.reserve(last - first);
    auto starts_after = [](double t_ms, const SpeakerSegment& s) {
        return t_ms < double(s.start_ms);
    };
    double first_ms = double(first) * 1000.0 / speaker_sample_rate_hz;
    // Finds the first segment that starts after the first sample; the one before it is sounding.
    // With starts at 0, 100 and 250 and a sample at 120 ms, `after` is index 2 and `segment`
    // becomes 1.
    auto after = std::upper_bound(record.begin(), record.end(), first_ms, starts_after);
    size_t segment = after == record.begin() ? 0 : size_t(after - record.begin() - 1);
    for (uint64_t n = first; n < last; ++n) {
        double t_ms = double(n) * 1000.0 / speaker_sample_rate_hz;
        while (segment + 1 < record.size() && double(record[segment + 1].start_ms) <= t_ms) {
            ++segment;
        }
        const SpeakerSegment& s = record[segment];
        // A sample earlier than the record's first segment is silent too.
        if (s.frequency_hz == 0 || t_ms < double(s.start_ms)) {
            samples.push_back(0);
            continue;
        }
        // The phase counts from the segment's start, so every tone starts on a rising edge.
        double cycles = (t_ms - double(s.start_ms)) * s.frequency_hz / 1000.0;
        // The first half of each cycle is high: at 1000 Hz, 0.25 ms into the segment gives 8000
        // and 0.75 ms gives -8000.
        samples.push_back(cycles - std::floor(cycles) < 0.5 ? amplitude : int16_t(-amplitude));
    }
}

bool write_wav(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    uint64_t start = speaker_record_start_ms();
    uint64_t end = clock_now_ms();
    // The header needs the sample count before any sample is rendered; the chunks below add up to
    // it because their spans meet exactly.
    uint64_t total = first_sample_at(end) - first_sample_at(start);
    write_wav_header(file, uint32_t(total));
    std::vector<int16_t> samples;
    for (uint64_t from = start; from < end; from += chunk_ms) {
        render_speaker(from, std::min(end, from + chunk_ms), samples);
        for (int16_t sample : samples)
            put_le(file, uint16_t(sample), 2);
    }
    // The error flag has to be read while the stream is open. Closing flushes what is still
    // buffered, so its result counts too, and it stands first so that the file is closed even
    // after a failed write.
    bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace machine
