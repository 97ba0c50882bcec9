#!/usr/bin/env bash
# A mode-4 picture in terminals, compared with the --png of the same run: in tmux as half blocks
# in 24-bit colour, at 4:3 in the middle of the border, redrawn when the pane changes size, using
# no CPU while it stands still; in xterm started as a VT340 (under Xvfb) as a sixel image, its
# colours exact where half blocks could only come near them. Each run gives the terminal back.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
require_tools Xvfb xterm xdotool import stream identify
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

# Mode 4 in four stripes of ten columns: colours 1, 2 and 3 in solid boxes, then the background.
printf 'TS:m4;f1;r0,10,25;g10,0;f2;r0,10,25;g20,0;f3;r0,10,25\r\nW:600\r\n' >"$work/STRIPES.PGM"

# The colours of a row of a picture file, one line "r g b" for each run of at least $3 pixels.
colour_runs() {
    local width
    width=$(identify -format '%w' "$1")
    stream -map rgb -storage-type char -extract "${width}x1+0+$2" "$1" - | od -An -v -tu1 |
        tr -s ' \n' '\n\n' | grep -v '^$' | paste -d ' ' - - - | uniq -c |
        awk -v least="$3" '$1 >= least { print $2, $3, $4 }' | uniq
}

# The colours of the stripes in the picture --png wrote.
stripe_colours() { colour_runs "$work/shown.png" 100 2; }

# The cells of row $1 of the pane as the colours of their upper halves, one line a run. tmux
# sends a colour only where it changes, also from one row to the next.
pane_row_colours() {
    tmx capture-pane -p -e -t t |
        awk -v row="$1" '{
            n = split($0, parts, "\033\\[")
            for (i = 1; i <= n; i++) {
                text = parts[i]
                if (i > 1) {
                    end = index(text, "m")
                    k = split(substr(text, 1, end - 1), p, ";")
                    for (j = 1; j + 4 <= k; j++)
                        if (p[j] == 38 && p[j + 1] == 2) colour = p[j + 2] " " p[j + 3] " " p[j + 4]
                    text = substr(text, end + 1)
                }
                cells = gsub(/▀/, "", text)
                if (NR == row) for (j = 0; j < cells; j++) print colour
            }
        }' | uniq -c
}

# In tmux: the picture in 24-bit half blocks.
cd "$work" || exit 1
start_command "▀" "export TERM=$term COLORTERM=truecolor; '$pgmrun' --png shown.png STRIPES"
expect_idle "a key under the picture"
# The program ends at a key and writes its picture; the pane still shows the blocks until then.
pane_runs=$(pane_row_colours 15)
tmx send-keys -t t x
expect_restored 0 "after the picture in half blocks"
stripes=$(stripe_colours)
[ "$(echo "$stripes" | wc -l)" = 4 ] || fail "four stripes in the picture file: $stripes"
# Across the 100 columns, 80 of picture for its 60 half rows: the black border, the stripes of 20
# columns each, the last one black as the border.
got_colours=$(echo "$pane_runs" | awk '{ print $2, $3, $4 }')
[ "$got_colours" = "$(echo "$stripes" | tail -1; echo "$stripes")" ] ||
    fail "the stripes' colours in the pane: $pane_runs (the picture: $stripes)"
widths=$(echo "$pane_runs" | awk '{ print $1 }' | tr '\n' ' ')
[ "$widths" = "10 20 20 20 30 " ] || fail "the stripes' widths at 4:3 in the border: $widths"

# A pane of another size gets the picture anew, at 4:3 in it.
start_command "▀" "export TERM=$term COLORTERM=truecolor; '$pgmrun' --graphics blocks STRIPES"
tmx resize-window -t t -x 60 -y 30
# 60 columns of 60 half rows hold the picture 60 across and 45 down: stripes of 15 columns.
for _ in $(seq 50); do
    widths=$(pane_row_colours 15 | awk '{ print $1 }' | tr '\n' ' ')
    [ "$widths" = "15 15 15 15 " ] && break
    sleep 0.1
done
[ "$widths" = "15 15 15 15 " ] || fail "the picture after the pane shrank: $widths"
tmx send-keys -t t x
expect_restored 0 "after the resized picture"

# In xterm as a VT340, which answers that it draws sixels.
start_xvfb
tmx kill-server
server=
rm -f shown.png
xterm -ti vt340 -xrm 'XTerm*numColorRegisters: 256' -geometry 100x30 -title sixels \
    -e sh -c "timeout --foreground 30 '$pgmrun' --png shown.png STRIPES; echo \$? >status" >/dev/null 2>&1 &
xterm_pid=$!
window=$(timeout 10 xdotool search --sync --name sixels | head -1)
# The picture is drawn once the terminal has answered; a few screenshots until it stands.
previous=
for _ in $(seq 30); do
    sleep 0.2
    import -window "$window" shot.png 2>/dev/null || continue
    current=$(colour_runs shot.png 150 4)
    [ -n "$previous" ] && [ "$current" = "$previous" ] && [ "$(echo "$current" | wc -l)" -ge 4 ] && break
    previous=$current
done
# xterm takes no synthetic key events: the key goes to the focused window.
xdotool windowfocus --sync "$window"
xdotool key x
wait $xterm_pid
[ "$(cat status 2>/dev/null)" = 0 ] || fail "pgmrun in xterm ended with status $(cat status 2>/dev/null)"
# Sixel colours are given in percent: each channel within 2 of the picture's.
near() {
    awk 'NR == FNR { want[NR] = $0; count = NR; next }
         { got[FNR] = $0 }
         END {
             matched = 0
             for (i = 1; i <= count; i++) {
                 split(want[i], w, " ")
                 for (j = 1; j in got; j++) {
                     split(got[j], g, " ")
                     if ((g[1] - w[1]) ^ 2 <= 4 && (g[2] - w[2]) ^ 2 <= 4 && (g[3] - w[3]) ^ 2 <= 4) {
                         matched++
                         break
                     }
                 }
             }
             exit matched == count ? 0 : 1
         }' <(stripe_colours) <(echo "$1")
}
near "$current" || fail "the stripes in their own colours in xterm: $current (the picture: $(stripe_colours))"
exit $failed
