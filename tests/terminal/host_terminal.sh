#!/usr/bin/env bash
# The terminal front-end inside tmux: glyphs, colours, bright backgrounds, the cursor, keys, a
# lone Esc without delay, 40-column cells in both widths, a too-small window, no CPU while waiting for a key, and
# the terminal given back after Esc, exit(), SIGTERM, SIGINT, SIGHUP and a crash.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
demo=${HOST_DEMO:-$(dirname "${PGMRUN:-.}")/host_demo}
require_program demo

# Starts the demo (arguments: the text its screen shows, then the demo's own arguments).
start() {
    local shows=$1
    shift
    start_command "$shows" "TERM=$term '$demo' $*"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

start "Host demo"
wait_for "☺☻♥♦♣♠" || fail "code page 437 glyphs"
wait_for "╔═══╗ ┌───┐ ██▒▒░░" || fail "box drawing"
tmx capture-pane -p -e -t t | head -1 | grep -q '48;5;19m' || fail "blue title bar in 256 colours"
n=0
for key_word in C-c:2E03 F1:3B00 M-x:2D00 C-PageUp:8400 S-F10:5D00; do
    n=$((n + 1))
    tmx send-keys -t t "${key_word%:*}"
    wait_for "Key $n: ${key_word#*:}" || fail "key log should show Key $n: ${key_word#*:}"
done
tmx send-keys -t t s
wait_for "child has the terminal" || fail "a child process gets the terminal"
wait_for "Child ended with 0" || fail "the screen comes back after the child"
wait_for "☺☻♥♦♣♠" || fail "the whole screen is drawn again after the child"
# The demo waits with the cursor at column 1 of the last row.
wait_display "#{cursor_x},#{cursor_y}" "1,24" || fail "cursor at 1,24"
# The 16 colours: row 4 holds the digits 1 to F in their own colour on black (0 is black on black).
palette=(16 19 34 37 124 127 130 145 59 63 83 87 203 207 227 231)
row4=$(tmx capture-pane -p -e -t t | sed -n 4p)
for i in $(seq 1 15); do
    digit=$(printf '%X' "$i")
    grep -q "38;5;${palette[$i]}m$digit" <<<"$row4" || fail "colour $i shows as ${palette[$i]} of 256"
done
# Waiting for a key sleeps.
expect_idle "a key"
# With blinking off, attribute bit 7 gives the bright backgrounds (dark grey is 59 of 256).
tmx capture-pane -p -e -t t | grep -q '48;5;59m' && fail "bright background while blinking"
tmx send-keys -t t b
wait_for "Key 7: 3062" || fail "b read"
wait_for_colour '48;5;59m' || fail "bright background with blink off"
# The cursor shape: hidden, then a block, then the underline again.
tmx send-keys -t t c
wait_for "Key 8: 2E63" || fail "c read"
wait_display "#{cursor_flag}" 0 || fail "hidden cursor shown"
tmx send-keys -t t c
wait_for "Key 9: 2E63" || fail "c read again"
wait_display "#{cursor_flag}" 1 || fail "block cursor not shown"
# A lone Esc is taken at once, not after curses' default second: from the key to the screen given
# back it takes hardly longer than another key takes to show, measured just before it, so that a
# loaded machine slows both.
sent=$(now_ms)
tmx send-keys -t t x
wait_for "Key 10: 2D78" || fail "x read"
plain=$(($(now_ms) - sent))
sent=$(now_ms)
tmx send-keys -t t Escape
wait_display '#{alternate_on}' 0 || fail "Esc ends the demo"
took=$(($(now_ms) - sent))
[ "$took" -lt $((plain + 500)) ] || fail "a lone Esc took $took ms, another key $plain ms"
expect_restored 0 "after Esc"
tmx capture-pane -p -t t | grep -q "host_demo starting" || fail "start-up message kept on the terminal"

# The dumps are written in the terminal too, after the screen is given back.
start "Host demo" --screen "$work/screen" --screen-attr "$work/attr"
tmx send-keys -t t Escape
expect_restored 0 "after Esc with dumps"
head -1 "$work/screen" | grep -qx ' Host demo: keys show their key words, Esc ends' || fail "screen dump"
head -1 "$work/attr" | grep -qx '\(1f\)\{80\}' || fail "attribute dump"

# A 40-column cell is one terminal column, or two with --wide-40.
start "^ Host demo *$" 1
wait_display "#{cursor_x},#{cursor_y}" "1,24" || fail "cursor at 1,24 in 40 columns"
tmx resize-window -t t -x 39 -y 25
wait_for "needs 40 x 25" || fail "too-small message in 40 columns"
tmx resize-window -t t -x 100 -y 30
wait_for "^ Host demo *$" || fail "redrawn after the window grew"
tmx send-keys -t t Escape
expect_restored 0 "after Esc in 40 columns"
start "H o s t   d e m o" --wide-40 1
wait_display "#{cursor_x},#{cursor_y}" "2,24" || fail "cursor at 2,24 in wide 40 columns"
tmx resize-window -t t -x 60 -y 20
wait_for "The terminal is too small" || fail "too-small message"
tmx resize-window -t t -x 100 -y 30
wait_for "H o s t   d e m o" || fail "redrawn after the window grew"
kill -TERM "$(program_pid)"
expect_restored 143 "after SIGTERM"

start "Host demo"
kill -INT "$(program_pid)"
expect_restored 130 "after SIGINT"

# Terminal keys and the PC key words they give: the terminfo entry first, then xterm's sequences,
# Alt as an Esc prefix, the keypad in application mode, UTF-8 characters as code page 437.
start "Host demo"
n=0
while read -r key word; do
    n=$((n + 1))
    tmx send-keys -t t "$key"
    wait_for "Key $n: $word" || fail "$key should give $word"
done <<'KEYS'
Enter 1C0D
Tab 0F09
BTab 0F00
BSpace 0E08
C-h 2308
C-j 240A
Up 4800
Down 5000
Left 4B00
Right 4D00
Home 4700
End 4F00
PageUp 4900
PageDown 5100
IC 5200
DC 5300
C-PageDown 7600
C-Home 7700
C-End 7500
C-Left 7300
C-Right 7400
S-Up 4800
S-PageDown 5100
F5 3F00
F10 4400
F11 8500
F12 8600
S-F1 5400
S-F5 5800
C-F2 5F00
C-F10 6700
M-F1 6800
M-F10 7100
M-a 1E00
M-Z 2C00
M-5 7C00
M-0 8100
C-a 1E01
C-z 2C1A
A 1E41
Space 3920
~ 297E
é 0082
KP5 4C35
KP* 372A
KPEnter 1C0D
KEYS
kill -TERM "$(program_pid)"
expect_restored 143 "after the key table"

# The Linux console's terminfo makes Ctrl-Z its suspend key.
term=linux start "Host demo"
tmx send-keys -t t C-z
wait_for "Key 1: 2C1A" || fail "C-z with TERM=linux should give 2C1A"
tmx send-keys -t t Escape
expect_restored 0 "after Esc with TERM=linux"

start "Host demo"
tmx send-keys -t t c
wait_for "Key 1: 2E63" || fail "c read before SIGHUP"
kill -HUP "$(program_pid)"
expect_restored 129 "after SIGHUP with the cursor hidden"

start "Host demo"
tmx send-keys -t t e
expect_restored 3 "after exit(3)"

start "Host demo"
kill -ABRT "$(program_pid)"
expect_restored 134 "after SIGABRT"

start "Host demo"
kill -SEGV "$(program_pid)"
wait_for "EXITED [1-9]" || fail "a crash ends with a failure status"
wait_for "icanon echo" || fail "terminal modes not restored after a crash"
[ "$(tmx display -p -t t '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after a crash"

exit $failed
