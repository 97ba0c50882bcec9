#!/usr/bin/env bash
# The window front-end with SDL's dummy video driver: a program runs to its end in the window,
# its screen dump is written, the sound device (SDL's disk driver) gets its tone and --wav
# records it; without a display, and together with --headless, --window is refused.
set -u
source "$(dirname "$0")/lib/checks.sh"
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

cd "$work" || exit 1
printf 'T:in a window\r\nS:271,4\r\nW:3\r\nT:done\r\n' >WINDOW.PGM

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=device.raw SDL_DISKAUDIODELAY=12 \
    "$pgmrun" --window --screen screen --wav sound.wav WINDOW </dev/null >stdout 2>stderr
status=$?
[ $status = 0 ] || fail "exit status $status in the window"
[ -s stderr ] && fail "nothing on stderr expected: $(cat stderr)"
[ "$(head -2 screen 2>/dev/null)" = "$(printf 'in a window\ndone')" ] || fail "the screen dump: $(cat screen)"
tone='tone 440.3 Hz, 4 ticks'
[ "$(tones_in device.raw)" = "$tone" ] || fail "the tone on the sound device"
[ "$(tones_in sound.wav 44)" = "$tone" ] || fail "the tone in the WAV recording"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$pgmrun" --window WINDOW </dev/null >stdout 2>stderr
status=$?
[ $status = 1 ] || fail "exit status 1 expected without a display, not $status"
grep -q "cannot open a window (no display)" stderr || fail "the message without a display: $(cat stderr)"

"$pgmrun" --window --headless WINDOW </dev/null >stdout 2>stderr
[ $? = 2 ] || fail "--window with --headless is refused"

[ $failed = 0 ] && echo "window front-end checks passed"
exit $failed
