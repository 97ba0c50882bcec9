#!/usr/bin/env bash
# In tmux: the terminal is given back after every signal that ends the programs, not only the
# usual four; a printer whose reader went away is a printer that is not ready (pgmrun's echo
# names it after the run, the viewer says so) instead of a SIGPIPE that ends the run; Ctrl-C
# stops a machine-code routine that started before anything was drawn.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

printf 'T:#14Waiting#7\r\nA:\r\n' >"$work/WAIT.PGM"

for signal in PIPE XFSZ USR1 USR2 ALRM VTALRM PROF RTMIN; do
    start_command "Waiting" "export TERM=$term; '$pgmrun' WAIT"
    kill -s "$signal" "$(program_pid)"
    expect_restored $((128 + $(kill -l "$signal"))) "after SIG$signal"
done

{ echo "pSignals"
  for i in $(seq 1 60); do echo "Line $i of the document"; done; } >"$work/doc.txt"
"$DOCBUILD" --viewer "$DOCSHOW" "$work/doc.txt" -o "$work/doc" || exit 1
start_command "Line 1 of the document" "TERM=$term '$work/doc'"
kill -s USR1 "$(program_pid)"
expect_restored $((128 + $(kill -l USR1))) "after SIGUSR1 to the viewer"

# The reader of the printer FIFO takes a few bytes and goes away, leaving the file gone behind;
# what is printed after that finds no reader.
mkfifo "$work/lp.fifo"
reader="(rm -f gone; (head -c 5 lp.fifo >got.txt; : >gone) &)"
# Waits until the reader has gone.
reader_gone() {
    for _ in $(seq 100); do
        [ -e "$work/gone" ] && return 0
        sleep 0.1
    done
    fail "the printer's reader did not go away"
}
printf 'P:p\r\nT:#14Echoed#7 to a printer that goes away\r\nA:\r\nT:#14Still here#7\r\nA:\r\n' >"$work/ECHO.PGM"
start_command "Echoed" "export TERM=$term; $reader; '$pgmrun' --printer lp.fifo ECHO"
reader_gone
tmx send-keys -t t Enter
wait_for "Still here" || fail "the echo after the reader went away"
tmx send-keys -t t Enter
expect_restored 1 "after the printer echo to a FIFO whose reader went away"
wait_for "lp.fifo: the printer failed (Broken pipe)" || fail "the printer's failure named after the run"

start_command "Line 1 of the document" "TERM=$term; $reader; '$work/doc' --printer lp.fifo"
# The reader may be gone during the first page or only at the pause after it.
tmx send-keys -t t P W Enter Y N
wait_for "PRINTER NOT READY\|Continue with next page" || fail "printing to the FIFO"
if tmx capture-pane -p -t t | grep -q "Continue with next page"; then
    reader_gone
    tmx send-keys -t t Y
fi
wait_for "PRINTER NOT READY" || fail "the viewer's message for a printer whose reader went away"
tmx send-keys -t t Escape
expect_restored 1 "after printing to a FIFO whose reader went away"

# V: runs first, before the first screen is drawn: mov cx,FFFFh; rep lodsb; jmp back, for ever
# within the limit given.
printf 'DX:r$(8)\r\nC:r$ = "\271\377\377\363\254\353\371"\r\nV:r$\r\nTE:#14Stopped by Ctrl-C#7\r\nA:\r\n' >"$work/LOOP.PGM"
start_command "" "export TERM=$term; '$pgmrun' --cpu-limit 100000000000 LOOP"
# Ctrl-C is a key once the program has taken the terminal, which it does while the routine runs.
wait_display '#{alternate_on}' 1 || fail "the terminal taken while the routine runs"
tmx send-keys -t t C-c
wait_for "Stopped by Ctrl-C" || fail "Ctrl-C stops the routine"
tmx send-keys -t t Enter
expect_restored 0 "after Ctrl-C stopped a routine"

exit $failed
