// The speaker's sound on the host's sound device, through SDL2 loaded on first use.
#include "host/audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "machine/hardware/clock.h"
#include "machine/hardware/speaker.h"

namespace host::audio {

namespace {

constexpr size_t samples_per_s = machine::speaker_sample_rate_hz;
// Queued ahead of the device, so that a feed may come this late without a gap.
constexpr size_t lead_samples = samples_per_s * 60 / 1000;
// More than this queued (a late device start, a slow device clock) is cut back to the lead,
// but only where the speaker is silent.
constexpr size_t most_samples = samples_per_s * 100 / 1000;
constexpr int feed_interval_ms = 10;
constexpr uint16_t device_buffer_samples = 512;
// Rests up to this long are fed as they pass, so that the notes around them keep their
// distance; after a longer stretch without feeding (a wait for a key in silence) only the last
// lead is rendered.
constexpr uint64_t longest_span_ms = 1000;
constexpr uint32_t longest_drain_ms = 250;

struct AudioState {
    bool enabled = false;
    bool looked_for_device = false;
    SDL_AudioDeviceID device = 0;  // 0: none open
    uint64_t fed_until_ms = 0;     // the clock time the queued sound reaches
    std::vector<int16_t> samples{};
};

AudioState state;

void discard_log(void*, int, SDL_LogPriority, const char*) {}

// The sound libraries report a missing or odd device on stderr, which is the terminal here;
// it points to /dev/null while the device is looked for. Gives the saved stderr (-1: none).
int quiet_stderr() {
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
    return saved;
}

void restore_stderr(int saved) {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    ::close(saved);
}

bool speaker_has_sounded() {
    const std::vector<machine::SpeakerSegment>& record = machine::speaker_segments();
    return record.size() > 1 || record.front().frequency_hz != 0;
}

// The speaker sounds now or fell silent less than `ms` ago.
bool sounded_within(uint64_t ms) {
    if (!speaker_has_sounded()) return false;
    const machine::SpeakerSegment& last = machine::speaker_segments().back();
    return last.frequency_hz != 0 || machine::clock_now_ms() - last.start_ms < ms;
}

uint64_t first_sound_ms() {
    for (const machine::SpeakerSegment& segment : machine::speaker_segments()) {
        if (segment.frequency_hz != 0) return segment.start_ms;
    }
    return machine::clock_now_ms();
}

SDL_AudioDeviceID open_device() {
    SDL_LogSetOutputFunction(discard_log, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = int(machine::speaker_sample_rate_hz);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = device_buffer_samples;
    // No callback: the sound is queued from the main loop, and SDL converts to what the device
    // takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

size_t queued_samples() {
    return SDL_GetQueuedAudioSize(state.device) / sizeof(int16_t);
}

}  // namespace

void enable() {
    state.enabled = true;
}

void feed() {
    if (state.device == 0) {
        if (!state.enabled || state.looked_for_device || !speaker_has_sounded()) return;
        state.looked_for_device = true;
        int saved_stderr = quiet_stderr();
        state.device = open_device();
        restore_stderr(saved_stderr);
        if (state.device == 0) return;
        state.fed_until_ms = first_sound_ms();
        SDL_PauseAudioDevice(state.device, 0);
    }
    uint64_t now = machine::clock_now_ms();
    if (now <= state.fed_until_ms) return;
    uint64_t from = state.fed_until_ms;
    if (now - from > longest_span_ms) from = now - lead_samples * 1000 / samples_per_s;
    machine::render_speaker(from, now, state.samples);
    state.fed_until_ms = now;

    std::vector<int16_t>& samples = state.samples;
    size_t queued = queued_samples();
    size_t skipped = 0;
    if (queued + samples.size() > most_samples) {
        size_t excess = queued + samples.size() - lead_samples;
        while (skipped < excess && skipped < samples.size() && samples[skipped] == 0)
            ++skipped;
    }
    // A device that ran dry gets its lead back before the sound goes on.
    if (queued == 0 && samples.size() < lead_samples) {
        samples.insert(samples.begin(), lead_samples - samples.size(), int16_t{0});
    }
    SDL_QueueAudio(state.device, samples.data() + skipped,
                   uint32_t((samples.size() - skipped) * sizeof(int16_t)));
}

int sleep_limit_ms(int timeout_ms) {
    bool may_play = state.device != 0 || (state.enabled && !state.looked_for_device);
    if (!may_play || !sounded_within(longest_span_ms)) return timeout_ms;
    return timeout_ms < 0 || timeout_ms > feed_interval_ms ? feed_interval_ms : timeout_ms;
}

void close() {
    if (state.device == 0) return;
    feed();
    // A tune that has just ended is heard to its end; queued silence is not waited for.
    bool just_sounded = sounded_within(longest_drain_ms);
    for (uint32_t waited_ms = 0;
         just_sounded && queued_samples() > 0 && waited_ms < longest_drain_ms; waited_ms += 5) {
        SDL_Delay(5);
    }
    SDL_CloseAudioDevice(state.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.device = 0;
}

}  // namespace host::audio
