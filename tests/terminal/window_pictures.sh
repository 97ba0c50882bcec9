#!/usr/bin/env bash
# A mode-18 lesson in a window on a real X display (Xvfb): the window opens with room for the
# 640 x 480 picture once, and a screenshot of it shows, inside a border in the lesson's border
# colour, exactly the picture that --png writes at the end of the same run, pixel for pixel.
set -u
source "$(dirname "$0")/lib/checks.sh"
require_tools Xvfb xdotool import stream identify
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun
# The X libraries keep some allocations until the process ends.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
start_xvfb
cd "$work" || exit 1

# Boxes of every type in colours, text typed in the graphics mode, a blue border.
printf '%s\r\n' 'TS:m18;x1' 'TS:f14;g2,1;r1,30,5;g4,3;aMode 18 in a window' \
    'TS:f12;g40,2;r2,20,8;f10;g45,5;r0,10,3' 'T:#11' 'T:#13 Typed in the graphics mode' \
    'W:600' >PICTURE.PGM
timeout 30 "$pgmrun" --window --no-sound --png shown.png PICTURE </dev/null >stdout 2>stderr &
pid=$!
window=$(timeout 10 xdotool search --sync --name pgmrun | head -1)
# The lesson draws and then waits: screenshots until two in a row agree.
previous=
for _ in $(seq 30); do
    sleep 0.2
    import -window "$window" shot.png 2>/dev/null || continue
    current=$(stream -map rgb -storage-type char shot.png - | cksum)
    [ "$current" = "$previous" ] && break
    previous=$current
done
xdotool key --window "$window" x
wait $pid
status=$?
[ $status = 0 ] || fail "exit status $status in the window: $(cat stderr)"

read -r width height < <(identify -format '%w %h\n' shot.png)
[ "$width x $height" = "682 x 510" ] || fail "the window of a 640 x 480 picture and its border: $width x $height"
left=$(((width - 640) / 2))
top=$(((height - 480) / 2))
stream -map rgb -storage-type char -extract "640x480+$left+$top" shot.png shot.rgb
stream -map rgb -storage-type char shown.png shown.rgb
[ "$(identify -format '%w %h' shown.png)" = "640 480" ] || fail "the picture file is not 640 x 480"
differing=$(cmp -l shot.rgb shown.rgb 2>&1 | wc -l)
[ "$differing" = 0 ] || fail "the window's picture differs from the picture file in $differing bytes"
for corner in 2x2 $((width - 3))x$((height - 3)); do
    border=$(stream -map rgb -storage-type char -extract "1x1+${corner%x*}+${corner#*x}" shot.png - |
        od -An -tx1 | tr -d ' \n')
    [ "$border" = 0000aa ] || fail "the border at $corner is $border, not blue"
done

[ $failed = 0 ] && echo "window picture checks passed"
exit $failed
