#!/usr/bin/env bash
# In tmux: a built document opens, pages, jumps to a menu target and quits, leaving the terminal
# as it was (main screen back, cursor shown, tty modes and the exit status 0). Then the example
# guide, built as the README shows (the viewer next to docbuild), reaches each chapter from its
# main menu.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux

{ echo "#Terminal check"
  echo "1{goto 60} Jump to line sixty"
  for i in $(seq 2 100); do echo "Line $i"; done; } > "$work/doc.txt"
"$DOCBUILD" --viewer "$DOCSHOW" "$work/doc.txt" -o "$work/doc" || exit 1

# Waits until row $1 of the pane (from 1) reads $2; the check stops at the first row that does not.
wait_row() {
  for _ in $(seq 1 100); do
    if [ "$(tmx capture-pane -p -t t | sed -n "${1}p" | sed 's/ *$//')" = "$2" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "row $1 is not '$2'"
  exit 1
}

start_command "Terminal check" "printf 'before the viewer\n'; TERM=xterm-256color '$work/doc'"
wait_row 1 "Terminal check"
wait_row 2 "1 Jump to line sixty"
tmx send-keys -t t PgDn
wait_row 2 "Line 23"
tmx send-keys -t t Down
wait_row 2 "Line 24"
tmx send-keys -t t Home
wait_row 2 "1 Jump to line sixty"
tmx send-keys -t t 1
wait_row 2 "Line 60"
tmx send-keys -t t End
wait_row 24 "Line 100"
tmx send-keys -t t Escape
expect_restored 0 "after Esc"
wait_row 2 "EXITED 0"
wait_row 1 "before the viewer"
if tmx capture-pane -p -t t | grep -q "Line "; then fail "document text left behind"; fi

"$DOCBUILD" "$SOURCE_DIR/examples/guide.txt" -o "$work/guide" || exit 1
open_session "TERM=xterm-256color '$work/guide'; sleep 300"
wait_row 1 "The docshow guide"
chapters=("Moving around" "Menus and jumps" "Finding text" "Printing" "Writing your own document"
  "Colours")
for n in 1 2 3 4 5 6; do
  tmx send-keys -t t "$n"
  wait_row 2 "$n. ${chapters[n - 1]}"
  tmx send-keys -t t M-0
  wait_row $((8 + n)) "      $n ${chapters[n - 1]}"
done
[ $failed = 0 ] && echo "docshow terminal check passed"
exit $failed
