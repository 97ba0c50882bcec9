#!/usr/bin/env bash
# The window front-end on a real X display (Xvfb), typed at with xdotool: key presses and text
# give the key words of the key table, Alt with a letter gives its key word once (not the
# letter as well), characters beyond ASCII come as code page 437 codes.
set -u
source "$(dirname "$0")/lib/checks.sh"
require_tools Xvfb xdotool xmodmap
demo=${HOST_DEMO:-$(dirname "${PGMRUN:-.}")/host_demo}
require_program demo
# The X libraries keep some allocations until the process ends.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

start_xvfb
# xdotool types a character that no key gives by binding it to a spare key for the moment and
# giving the key back at once; a program that reads the keyboard's map only after that loses the
# character. Bound to a spare key beforehand, é is typed with that key.
xmodmap -e "keycode $(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2; exit }') = eacute"

# The rows of the demo's key log in window $1 (right of the cursor's column), as a checksum.
key_log() {
    import -window "$1" "$work/shot.png" 2>/dev/null &&
        stream -map rgb -storage-type char -extract 600x110+60+380 "$work/shot.png" - | cksum
}

# Types the xdotool commands given into a fresh demo window, then Esc; prints the key words the
# demo showed after the first, a Tab of its own.
typed() {
    rm -f "$work/screen"
    "$demo" --window --no-sound --screen "$work/screen" </dev/null >/dev/null 2>"$work/stderr" &
    local pid=$!
    local window log
    window=$(timeout 10 xdotool search --sync --name host_demo | head -1)
    xdotool windowfocus --sync "$window"
    # SDL reads which keys are down when it takes the focus, which may be after xdotool has
    # pressed Shift for a later key; a first key that shows in the log tells that it took it.
    for _ in $(seq 100); do
        log=$(key_log "$window") && [ "$(identify -format %k "$work/shot.png")" -gt 1 ] && break
        sleep 0.1
    done
    xdotool key Tab
    for _ in $(seq 100); do
        [ "$(key_log "$window")" != "$log" ] && break
        sleep 0.1
    done
    for command in "$@"; do
        eval "xdotool $command"
    done
    xdotool key --delay 100 Escape
    wait $pid
    grep -o 'Key [0-9]*: [0-9A-F]*' "$work/screen" | grep -v '^Key 1:' | sed 's/.*: //' | tr '\n' ' '
}

check() {
    local want=$1
    shift
    local got
    got=$(typed "$@")
    [ "$got" = "$want" ] || fail "$* gave '$got', not '$want'"
}

check "1E61 3042 0231 3920 0082 011B " "type --delay 80 'aB1 é'"
check "3B00 5D00 8400 2D00 2E03 011B " "key --delay 80 F1 shift+F10 ctrl+Prior alt+x ctrl+c"
check "7800 0E08 0F00 4E2B 1C0D 011B " "key --delay 80 alt+1 BackSpace shift+Tab KP_Add KP_Enter"

[ $failed = 0 ] && echo "window checks on X passed"
exit $failed
