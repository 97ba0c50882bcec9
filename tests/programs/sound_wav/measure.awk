# Reads the samples of a 16-bit mono 44.1 kHz WAV (one number per field, as od prints them) and
# prints its tones and rests: the frequency from the sign changes inside each tone, the length in
# clock ticks (18.2065 a second) and in milliseconds.
function flush_span(   ms, hz) {
    if (span_samples == 0) return
    ms = span_samples * 1000 / 44100
    if (span_tone) {
        hz = crossings > 1 ? 44100 * (crossings - 1) / (2 * (last_cross - first_cross)) : 0
        printf "tone %.1f Hz, %d ticks (%d ms)\n", hz, int(ms * 18.2065 / 1000 + 0.5), int(ms + 0.5)
    } else {
        printf "rest %d ticks (%d ms)\n", int(ms * 18.2065 / 1000 + 0.5), int(ms + 0.5)
    }
    span_samples = 0; crossings = 0
}
{
    for (i = 1; i <= NF; i++) {
        sign = ($i > 0) ? 1 : ($i < 0) ? -1 : 0
        tone = sign != 0
        if (tone != span_tone) { flush_span(); span_tone = tone; previous = 0 }
        if (tone && previous != 0 && sign != previous) {
            if (crossings == 0) first_cross = n
            last_cross = n
            crossings++
        }
        if (tone) previous = sign
        span_samples++
        n++
    }
}
END { flush_span() }
