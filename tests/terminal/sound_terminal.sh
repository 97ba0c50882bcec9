#!/usr/bin/env bash
# The speaker in the terminal front-end, inside tmux: SDL's disk driver writes what the sound
# device is given to a file, whose tones and rests are measured; --no-sound leaves the device
# alone; without a device the program runs as ever and says nothing; --wav records all the same.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

# 271 gives 440 Hz; nine units are nine clock ticks, about 494 ms.
printf 'T:sound\r\nS:271,9;0,9;271,9\r\nT:done\r\n' >"$work/SOUND.PGM"

# Runs pgmrun on SOUND.PGM with the given environment and host options, until it has ended.
play() {
    local environment=$1
    shift
    rm -f "$work/device.raw" "$work/sound.wav" "$work/stderr" "$work/status"
    open_session "env TERM=$term $environment '$pgmrun' $* SOUND 2>stderr; echo \$? >status; sleep 60"
    for _ in $(seq 100); do
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status 0 expected ($environment $*)"
    [ -s "$work/stderr" ] && fail "nothing on stderr expected ($environment $*): $(cat "$work/stderr")"
}

expected_tones='tone 440.3 Hz, 9 ticks
tone 440.3 Hz, 9 ticks'

# The device's file starts with the queue's lead of silence and may lose a little silence where
# the device runs slower than the clock (a 12 ms delay for buffers of 11.6 ms).
disk="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/device.raw SDL_DISKAUDIODELAY=12"
play "$disk" --wav sound.wav
if [ -s "$work/device.raw" ]; then
    heard=$(measured "$work/device.raw")
    [ "$(echo "$heard" | grep '^tone' | sed 's/ (.*//')" = "$expected_tones" ] ||
        fail "two tones of 440 Hz and 9 ticks on the device: $heard"
    rest_ms=$(echo "$heard" | sed -n '3s/^rest .*(\([0-9]*\) ms)$/\1/p')
    [ -n "$rest_ms" ] && [ "$rest_ms" -ge 420 ] && [ "$rest_ms" -le 560 ] ||
        fail "a rest of about 494 ms between the tones: $heard"
else
    fail "the sound device was not opened"
fi
[ "$(tones_in "$work/sound.wav" 44)" = "$expected_tones" ] ||
    fail "the WAV recording beside the device"

play "$disk" --no-sound
[ -e "$work/device.raw" ] && fail "--no-sound opened the sound device"

play "SDL_AUDIODRIVER=nonexistent" --wav sound.wav
[ "$(tones_in "$work/sound.wav" 44)" = "$expected_tones" ] ||
    fail "the WAV recording without a sound device"

[ $failed = 0 ] && echo "sound terminal checks passed"
exit $failed
