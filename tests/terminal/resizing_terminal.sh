#!/usr/bin/env bash
# In tmux, as a user meets a terminal of the wrong size: a document started in a terminal smaller
# than its screen says so in lines broken at blanks, shows its page once the window is made larger,
# says so again when it shrinks during the run and redraws the same page when it grows back; a
# lesson does the same in 40 columns shown twice as wide (--wide-40). Each ends with the terminal given back, and
# the lesson's last screen stays in view as plain text, as it did on DOS.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

{ echo "#Resizing check"
  for i in $(seq 1 60); do echo "Line $i"; done; } > "$work/doc.txt"
"$DOCBUILD" --viewer "$DOCSHOW" "$work/doc.txt" -o "$work/doc" || exit 1

# The rows of the pane from the first, without trailing blanks.
rows() { tmx capture-pane -p -t t | sed 's/ *$//' | head -"$1"; }

open_session "bash --norc"
tmx resize-window -t t -x 50 -y 20
tmx send-keys -t t "export TERM=$term; ./doc; echo \"EXITED \$?\"; stty -a | tr ' ;' '\n\n' | grep -x -- '-\?icanon\|-\?echo' | tr '\n' ' '; echo" Enter
wait_for "Make the window" || fail "the too-small message at the start"
want=$'The terminal is too small: the screen needs 80 x\n25, the terminal has 50 x 20. Make the window\nlarger.'
[ "$(rows 3)" = "$want" ] || fail "the message broken at blanks to 50 columns"
tmx resize-window -t t -x 80 -y 25
wait_for "^Line 23" || fail "the page once the window is large enough"
tmx send-keys -t t PageDown
wait_for "^Line 45" || fail "paging after the window grew"
tmx resize-window -t t -x 79 -y 25
wait_for "the terminal has 79 x 25" || fail "the message when one column is missing"
tmx resize-window -t t -x 100 -y 30
wait_for "^Line 45" || fail "the same page redrawn when the window grew back"
tmx capture-pane -p -t t | grep -q "too small" && fail "the message left on the page"
tmx send-keys -t t Escape
expect_restored 0 "the document after resizing"

printf 'T:#14Resize me#7\r\nA:\r\nT:You typed #%%b\r\nW:3000\r\n' >"$work/RESIZE.PGM"
start_command "R e s i z e   m e" "export TERM=$term; '$pgmrun' --wide-40 RESIZE"
tmx resize-window -t t -x 79 -y 30
wait_for "the screen needs 80 x 25, the terminal has 79 x 30" || fail "40 columns need 80"
tmx send-keys -t t a b
tmx resize-window -t t -x 80 -y 25
wait_for "^a b" || fail "the keys typed while the message showed"
wait_for "R e s i z e   m e" || fail "the lesson redrawn"
tmx send-keys -t t Enter
wait_for "Y o u   t y p e d   a b" || fail "the answer after resizing"
tmx send-keys -t t x
expect_restored 0 "the lesson after resizing"
# The plain text, where the pane's own copy of the page would show 40 columns spaced out.
tmx capture-pane -p -t t | grep -q "^You typed ab$" || fail "the lesson's last screen left in view"
exit $failed
