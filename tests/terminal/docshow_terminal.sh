#!/usr/bin/env bash
# In tmux: a built document opens, pages, jumps to a menu target and quits, leaving the terminal
# as it was (main screen back, cursor shown, the exit status 0). Then the example guide, built as
# the README shows (the viewer next to docbuild), reaches each chapter from its main menu.
set -u
work=$(mktemp -d)
socket="docshow-terminal-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

{ echo "#Terminal check"
  echo "1{goto 60} Jump to line sixty"
  for i in $(seq 2 100); do echo "Line $i"; done; } > "$work/doc.txt"
"$DOCBUILD" --viewer "$DOCSHOW" "$work/doc.txt" -o "$work/doc" || exit 1

fail() {
  echo "FAILED: $1"
  echo "--- pane ---"
  tmux -L "$socket" capture-pane -p
  exit 1
}

# Waits until row $1 of the pane (from 1) reads $2.
wait_row() {
  for _ in $(seq 1 100); do
    if [ "$(tmux -L "$socket" capture-pane -p | sed -n "${1}p" | sed 's/ *$//')" = "$2" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "row $1 is not '$2'"
}

tmux -L "$socket" new-session -d -x 100 -y 30 \
  "printf 'before the viewer\n'; TERM=xterm-256color '$work/doc'; echo \"exited=\$?\"; sleep 300"
wait_row 1 "Terminal check"
wait_row 2 "1 Jump to line sixty"
tmux -L "$socket" send-keys PgDn
wait_row 2 "Line 23"
tmux -L "$socket" send-keys Down
wait_row 2 "Line 24"
tmux -L "$socket" send-keys Home
wait_row 2 "1 Jump to line sixty"
tmux -L "$socket" send-keys 1
wait_row 2 "Line 60"
tmux -L "$socket" send-keys End
wait_row 24 "Line 100"
tmux -L "$socket" send-keys Escape
wait_row 2 "exited=0"
wait_row 1 "before the viewer"
[ "$(tmux -L "$socket" display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tmux -L "$socket" display -p '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
if tmux -L "$socket" capture-pane -p | grep -q "Line "; then fail "document text left behind"; fi
tmux -L "$socket" kill-server 2>/dev/null

"$DOCBUILD" "$SOURCE_DIR/examples/guide.txt" -o "$work/guide" || exit 1
tmux -L "$socket" new-session -d -x 100 -y 30 "TERM=xterm-256color '$work/guide'; sleep 300"
wait_row 1 "The docshow guide"
chapters=("Moving around" "Menus and jumps" "Finding text" "Printing" "Writing your own document"
  "Colours")
for n in 1 2 3 4 5 6; do
  tmux -L "$socket" send-keys "$n"
  wait_row 2 "$n. ${chapters[n - 1]}"
  tmux -L "$socket" send-keys M-0
  wait_row $((8 + n)) "      $n ${chapters[n - 1]}"
done
echo "docshow terminal check passed"
