# shellcheck shell=bash disable=SC2034
# What the terminal checks share; each check sources it after `set -u`, reports each fault with
# `fail` and ends with `exit $failed`. A tmux check calls use_tmux first.
source_dir=${SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
work=$(mktemp -d)
failed=0
server=
runs=0

tmx() { tmux -L "$server" "$@"; }

end_checks() {
    if [ -n "$server" ]; then tmx kill-server 2>/dev/null; fi
    rm -rf "$work"
}
trap end_checks EXIT

# Reports a fault, with what the pane shows when there is one, and lets the check go on.
fail() {
    echo "FAIL: $1"
    if [ -n "$server" ]; then tmx capture-pane -p -t t | grep -v '^ *$' | sed 's/^/    | /'; fi
    failed=1
}

# Makes the variable named $1 the absolute path of the program it holds; without it the check
# cannot run and fails.
require_program() {
    local path=${!1}
    if [ ! -x "$path" ]; then
        echo "no $(basename "$path") at $path"
        exit 1
    fi
    printf -v "$1" '%s' "$(cd "$(dirname "$path")" && pwd)/$(basename "$path")"
}

# The tones and rests measured in the 16-bit samples of file $1, after $2 bytes of header.
measured() {
    od -An -v -t d2 -j "${2:-0}" "$1" 2>/dev/null | awk -f "$source_dir/tests/programs/sound_wav/measure.awk"
}

# The pitch and length of each tone alone.
tones_in() { measured "$@" | grep '^tone' | sed 's/ (.*//'; }

# Ends the check as failed when a tool it needs is missing: scripts/install-deps.sh installs every
# one, and a check that could not run has not passed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 1
    done
}

# `term` is tmux's own terminal type where terminfo has it.
use_tmux() {
    require_tools tmux
    term=tmux-256color
    infocmp "$term" >/dev/null 2>&1 || term=xterm-256color
}

# Runs the shell command $1 in session t, 100 by 30 in $work. Each session gets a server of its
# own, so that one ending cannot race the next one starting.
open_session() {
    if [ -n "$server" ]; then tmx kill-server 2>/dev/null; fi
    runs=$((runs + 1))
    server=$(basename "$0" .sh)_$$_$runs
    tmx new-session -d -s t -x 100 -y 30 -c "$work" "$1"
}

# Runs the shell command $2 in a fresh session and waits for the pane to show $1; once the command
# has ended, the pane shows its exit status and tty modes for expect_restored.
start_command() {
    open_session "$2; echo \"EXITED \$?\"; stty -a | tr ' ;' '\n\n' | grep -x -- '-\?icanon\|-\?echo' | tr '\n' ' '; echo; sleep 60"
    wait_for "$1" || fail "the screen showing '$1' did not come"
}

# Waits up to five seconds for the pane to show a line matching $1.
wait_for() {
    for _ in $(seq 50); do
        tmx capture-pane -p -t t | grep -q -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds for what tmux's format $1 tells of the pane to be $2.
wait_display() {
    for _ in $(seq 50); do
        [ "$(tmx display -p -t t "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds for the pane to show colour sequence $1 (as capture-pane -e gives it).
wait_for_colour() {
    for _ in $(seq 50); do
        tmx capture-pane -p -e -t t | grep -q -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# The process the session's shell is running.
program_pid() { pgrep -P "$(tmx display -p -t t '#{pane_pid}')" | head -1; }

# Milliseconds of CPU time process $1 has used so far (user and system).
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$1/stat"; }

# Waiting for input sleeps: the program uses at most a few clock ticks of CPU in a second ($1 says
# what it waits for).
expect_idle() {
    local pid before used
    pid=$(program_pid)
    before=$(cpu_ms "$pid")
    sleep 1
    used=$(($(cpu_ms "$pid") - before))
    [ "$used" -le 30 ] || fail "waiting for $1 used $used ms of CPU in a second"
}

# The main screen is back with the cursor shown ($1 says after what).
expect_screen_back() {
    [ "$(tmx display -p -t t '#{alternate_on}')" = 0 ] || fail "still on the alternate screen ($1)"
    [ "$(tmx display -p -t t '#{cursor_flag}')" = 1 ] || fail "cursor left hidden ($1)"
}

# The command of start_command ended with status $1 and gave the terminal back ($2 says after what).
expect_restored() {
    wait_for "EXITED $1" || fail "exit status $1 expected ($2)"
    wait_for "icanon echo" || fail "terminal modes not restored ($2)"
    expect_screen_back "$2"
}

# Starts a virtual X display (Xvfb, 1024 x 768) for the rest of the check and exports DISPLAY. It
# keeps its keyboard map when the last client leaves, as a desktop's display does.
start_xvfb() {
    require_tools Xvfb
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    trap 'kill $xvfb_pid 2>/dev/null; end_checks' EXIT
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -1 "$work/display")
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
