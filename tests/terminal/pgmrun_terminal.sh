#!/usr/bin/env bash
# pgmrun in the terminal, inside tmux: the example lesson in 40 columns with its glyphs and
# colours, answers and the error prompt answered by keys, and the terminal given back after the
# end, after Ctrl-C at the prompt and after SIGTERM.
set -u
source "$(dirname "$0")/lib/checks.sh"
use_tmux
pgmrun=${PGMRUN:-build/pgmrun}
require_program pgmrun

cp "$source_dir/examples/LESSON.PGM" "$work/"
# Code page 437 box characters, shades, a block and letters above 127, with CR LF line ends.
printf 'T:\311\315\315\273 \260\261\262\333 \202\234\r\nT:\310\315\315\274\r\nW:3000\r\n' >"$work/GLYPHS.PGM"

# Starts pgmrun on a program (the text its screen shows first, then the program's arguments);
# `feed`, when set, is a command piped into pgmrun.
start() {
    local shows=$1
    shift
    start_command "$shows" "export TERM=$term; ${feed:-}'$pgmrun' $*"
}

start "Welcome" LESSON
wait_for "Colours: red green blue yellow" || fail "the colour line"
wait_for "PC characters: ╔═╗ ░▒▓█ αßπΣ é£" || fail "the lesson's glyphs"
tmx capture-pane -p -e -t t | head -1 | grep -q '48;5;19m' || fail "blue banner"
tmx capture-pane -p -e -t t | grep -q '38;5;203m' || fail "light red text"
wait_for "What is 2 + 2?" || fail "the question"
expect_idle "an answer"
tmx send-keys -t t 4 Enter
wait_for "Right!" || fail "the answer matched"
tmx send-keys -t t x
wait_for "op code error" || fail "the error prompt"
wait_for "Q:oops" || fail "the statement line under the message"
tmx send-keys -t t y
wait_for "You went on." || fail "going on after the prompt"
tmx send-keys -t t z
expect_restored 0 "at the end of the lesson"

# In the lesson, a wrong answer, then an op code error whose prompt is left with Ctrl-C ($1 says
# where standard output goes).
ctrl_c_at_the_prompt() {
    start "Welcome" LESSON "${2:-}"
    tmx send-keys -t t 5 Enter
    wait_for "Not quite" || fail "the answer did not match ($1)"
    tmx send-keys -t t x
    wait_for "op code error" || fail "the error prompt ($1)"
    tmx send-keys -t t C-c
    expect_restored 0 "after Ctrl-C at the prompt ($1)"
}

ctrl_c_at_the_prompt "standard output on the terminal"
wait_for "2e03," || fail "the key word of Ctrl-C on standard output"

start "Welcome" LESSON
kill -TERM "$(program_pid)"
expect_restored 143 "after SIGTERM"

# A calling program hands the text over on standard input: the screen and the keys are those of
# the terminal all the same.
printf 'T:#14Handed over#7\r\nA:\r\nT:You typed #%%b\r\nQ:oops\r\nT:Went on\r\nW:3000\r\n' >"$work/HANDED.TXT"
feed="cat HANDED.TXT | " start "Handed over" 123 0 500
tmx send-keys -t t a b c Enter
wait_for "You typed abc" || fail "the answer typed into a handed-over program"
wait_for "op code error" || fail "the error prompt of a handed-over program"
tmx send-keys -t t y
wait_for "Went on" || fail "going on in a handed-over program"
tmx send-keys -t t Escape
expect_restored 0 "after a handed-over program"
feed="cat HANDED.TXT | " start "Handed over" 123 0 500
kill -TERM "$(program_pid)"
expect_restored 143 "after SIGTERM to a handed-over program"
# A command of a handed-over program reads its keys from the terminal, not from the spent pipe.
printf 'T:#14Ready#7\r\nA:\r\nVX:"read typed; echo $typed > GOT.TXT"\r\nT:#14After the command\r\nW:3000\r\n' >"$work/COMMAND.TXT"
feed="cat COMMAND.TXT | " start "Ready" 123 0 500
tmx send-keys -t t Enter
wait_display '#{alternate_on}' 0 || fail "the terminal handed to the command"
tmx send-keys -t t k e y s Enter
wait_for "After the command" || fail "the screen after a handed-over program's command"
tmx send-keys -t t Escape
expect_restored 0 "after a handed-over program's command"
[ "$(cat "$work/GOT.TXT" 2>/dev/null)" = "keys" ] || fail "a command's keys in a handed-over program"
# Typed at the shell, the three numbers find nothing handed over: the run ends at once.
start "EXITED" 123 0 500
expect_restored 0 "after a hand-over from the terminal"

# With standard output going to a file the screen is on the terminal, the key word in the file.
ctrl_c_at_the_prompt "standard output in a file" ">OUT.TXT"
[ "$(cat "$work/OUT.TXT")" = "2e03," ] || fail "the key word of Ctrl-C in the file"

# An answer pasted at once, longer than the BIOS's ring of 15 keys, arrives whole with its Enter.
printf 'P:a60\r\nT:Paste here\r\nA:\r\nT:You typed #%%b\r\nW:3000\r\n' >"$work/PASTE.PGM"
start "Paste here" PASTE
tmx send-keys -t t 'abcdefghijklmnopqrstuvwxyz' Enter
wait_for "You typed abcdefghijklmnopqrstuvwxyz" || fail "the pasted answer"
tmx send-keys -t t Escape
expect_restored 0 "after the pasted answer"

# A 40-column cell is one terminal column; with --wide-40 it is two, and line and block characters
# fill both halves.
start "╔══╗ ░▒▓█ é£" GLYPHS
wait_for "╚══╝" || fail "code page 437 glyphs in 40 columns"
tmx send-keys -t t Escape
expect_restored 0 "after the glyphs"
start "╔═════╗   ░░▒▒▓▓██  é £" --wide-40 GLYPHS
wait_for "╚═════╝" || fail "code page 437 glyphs in wide 40 columns"
tmx send-keys -t t Escape
expect_restored 0 "after the wide glyphs"

# A palette register loaded in a text mode changes the colour of the text already there.
printf 'TS:m3;f1\r\nT:palette red\r\nTS:f1,60\r\nW:3000\r\n' >"$work/PALETTE.PGM"
start "palette red" PALETTE
sleep 0.5
tmx capture-pane -p -e -t t | grep 'palette red' | grep -q '38;5;203m' ||
    fail "colour 1 in light red after its palette register"
tmx send-keys -t t Escape
expect_restored 0 "after the palette"

exit $failed
