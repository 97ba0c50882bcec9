#!/usr/bin/env bash
# Measures pgmrun and docshow against the programs people would use instead, and prints one
# table of times, peak memory and ratios. Not part of the test suite.
#
#   bench/run.sh                   everything (about two minutes, most of it bwbasic and idle)
#   bench/run.sh loop typing ...   only the named groups: loop strings typing startup idle drawing
#
# Installs what it needs on Debian when it is missing (yabasic, bwbasic, lua5.4, GNU time, tmux,
# script) and builds the Release binaries in build-bench.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(loop strings typing startup idle drawing)
for g in "${groups[@]}"; do
  case $g in loop | strings | typing | startup | idle | drawing) ;; *) echo "unknown group: $g" >&2; exit 2 ;; esac
done
wanted() { local g; for g in "${groups[@]}"; do [ "$g" = "$1" ] && return 0; done; return 1; }

need=()
for p in yabasic bwbasic lua5.4 time tmux bsdutils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${need[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
scripts/install-deps.sh >&2
echo "Building build-bench (Release) ..." >&2
build_log=$(mktemp)
{ cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench; } >"$build_log" 2>&1 ||
  { cat "$build_log" >&2; rm -f "$build_log"; exit 1; }
rm -f "$build_log"
PGMRUN=$root/build-bench/pgmrun
DOCSHOW=$root/build-bench/docshow
DOCBUILD=$root/build-bench/docbuild

work=$(mktemp -d)
tmux_socket=bench_$$
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export TERM=xterm-256color

rows=()
missed=()
# row MEASUREMENT TIME RSS RATIO TARGET VERDICT
row() { rows+=("$1|$2|$3|$4|$5|$6"); }
# judge STATUS NAME: sets `verdict` to "met" when STATUS is 0, else to "MISSED" and remembers NAME.
verdict=""
judge() {
  if [ "$1" -eq 0 ]; then verdict=met; else verdict=MISSED; missed+=("$2"); fi
}
# Times come from bash's EPOCHREALTIME (microseconds without the point), which starts no process.
lt() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a + 0 < b + 0)}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
ms() { awk -v s="$1" 'BEGIN{printf "%.2f ms", s * 1000}'; }
secs() { awk -v s="$1" 'BEGIN{printf "%.3f s", s}'; }

# best NAME REPEAT COMMAND...: the shortest wall time of REPEAT runs in NAME (seconds) and the
# largest peak RSS seen in NAME_rss (KiB). The command's output goes to NAME.out.
best() {
  local name=$1 repeat=$2; shift 2
  local fastest="" rss=0 i start end t r
  for ((i = 0; i < repeat; i++)); do
    start=${EPOCHREALTIME/./}
    /usr/bin/time -f '%M' -o "$name.rss" "$@" >"$name.out" 2>"$name.err" </dev/null || {
      echo "$name: '$*' failed:" >&2; cat "$name.err" >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    t=$(awk -v us=$((end - start)) 'BEGIN{printf "%.6f", us / 1e6}')
    r=$(tail -1 "$name.rss")
    if [ -z "$fastest" ] || lt "$t" "$fastest"; then fastest=$t; fi
    [ "$r" -gt "$rss" ] && rss=$r
  done
  printf -v "$name" '%s' "$fastest"
  printf -v "${name}_rss" '%s' "$rss"
}
# once FILE COMMAND...: runs the command and appends its wall time in microseconds to FILE.
once() {
  local file=$1 start end; shift
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 </dev/null || true
  end=${EPOCHREALTIME/./}
  echo $((end - start)) >>"$file"
}
# median FILE: the median of the microsecond times in FILE, in seconds.
median() {
  sort -n "$1" | awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.6f", m / 1e6 }'
}
# peak_rss COMMAND...: the peak RSS of one run in KiB.
peak_rss() {
  /usr/bin/time -f '%M' -o peak.rss "$@" >/dev/null 2>&1 </dev/null || true
  tail -1 peak.rss
}
# expect_output FILE TEXT WHAT: stops the run when a measured program did not do its work.
expect_output() {
  grep -q -- "$2" "$1" || { echo "$3: '$2' is missing from its output" >&2; exit 1; }
}

if wanted loop; then
  printf 'C: i = 0\n*label C: i = i + 1\nJ(i < 1000000): label\nT:#i\n' > LOOP.PGM
  printf 'i = 0\nlabel top\ni = i + 1\nif i < 1000000 goto top\nprint i\n' > loop.yab
  printf '10 I = 0\n20 I = I + 1\n30 IF I < 1000000 THEN 20\n35 PRINT I\n40 SYSTEM\n' > loop.bas
  echo 'local i = 0 while i < 1000000 do i = i + 1 end print(i)' > loop.lua
  best t_pgm 5 "$PGMRUN" --headless --screen loop.screen LOOP
  expect_output loop.screen 1000000 pgmrun
  best t_yab 5 yabasic loop.yab
  expect_output t_yab.out 1000000 yabasic
  best t_bwb 1 bwbasic loop.bas
  expect_output t_bwb.out 1000000 bwbasic
  best t_lua 5 lua5.4 loop.lua
  expect_output t_lua.out 1000000 lua5.4
  r_yab=$(ratio "$t_pgm" "$t_yab")
  r_bwb=$(ratio "$t_bwb" "$t_pgm")
  lt "$r_yab" 1.0001 && ok_yab=0 || ok_yab=1
  lt 99.9999 "$r_bwb" && ok_bwb=0 || ok_bwb=1
  row "loop 1e6: pgmrun (headless)" "$(secs "$t_pgm")" "${t_pgm_rss} KiB" "" "" ""
  judge $ok_yab "loop against yabasic"
  row "loop 1e6: yabasic" "$(secs "$t_yab")" "${t_yab_rss} KiB" "pgmrun/yabasic $r_yab" "<= 1.0" \
    "$verdict"
  judge $ok_bwb "loop against bwbasic"
  row "loop 1e6: bwbasic" "$(secs "$t_bwb")" "${t_bwb_rss} KiB" "bwbasic/pgmrun $r_bwb" ">= 100" \
    "$verdict"
  row "loop 1e6: lua5.4 (floor)" "$(secs "$t_lua")" "${t_lua_rss} KiB" "pgmrun/lua $(ratio "$t_pgm" "$t_lua")" "" ""
fi

if wanted strings; then
  # 80 characters; the ten alternatives fail until the last one.
  answer="the quick brown fox jumps over the lazy dog while a cat sleeps under a warm sun!"
  cat > STRINGS.PGM <<PGM
D: s\$(100), t\$(200)
C: %b = "$answer"
C: n = 0
*loop M: zebra!lion&tiger!bear@wolf!eagle&hawk!shark!whale@seal!moose&elk!otter!cat&mat!sun@warm
C: t\$ = "match " !! %n; s\$ = t\$ !! " of " !! n; s\$(3,4) = "WXYZ"
C: n = n + 1
J(n < 100000): loop
T:#s\$
PGM
  cat > strings.yab <<YAB
b\$ = "$answer"
data "zebra","","lion","tiger","bear","wolf","eagle","hawk","shark",""
data "whale","seal","moose","elk","otter","","cat","mat","sun","warm"
dim p1\$(10), p2\$(10), mode(10)
for k = 1 to 10 : read p1\$(k), p2\$(k) : next k
rem mode 1: the second element after the first (&), mode 2: anywhere (@)
mode(2) = 1 : mode(3) = 2 : mode(4) = 1 : mode(6) = 2 : mode(7) = 1 : mode(9) = 1 : mode(10) = 2
n = 0
label top
m = 0
for k = 1 to 10
  q = instr(b\$, p1\$(k))
  if q > 0 then
    if p2\$(k) = "" then m = k : break : fi
    if mode(k) = 1 then r = instr(b\$, p2\$(k), q + len(p1\$(k))) else r = instr(b\$, p2\$(k)) fi
    if r > 0 then m = k : break : fi
  fi
next k
t\$ = "match " + str\$(m)
s\$ = t\$ + " of " + str\$(n)
s\$ = left\$(s\$, 2) + "WXYZ" + mid\$(s\$, 7)
n = n + 1
if n < 100000 goto top
print s\$
YAB
  best t_pgm_s 5 "$PGMRUN" --headless --screen strings.screen STRINGS
  expect_output strings.screen "maWXYZ10 of 99999" pgmrun
  best t_yab_s 5 yabasic strings.yab
  expect_output t_yab_s.out "maWXYZ10 of 99999" yabasic
  r_s=$(ratio "$t_pgm_s" "$t_yab_s")
  lt "$r_s" 1.0001 && ok_s=0 || ok_s=1
  row "strings 1e5: pgmrun (headless)" "$(secs "$t_pgm_s")" "${t_pgm_s_rss} KiB" "" "" ""
  judge $ok_s "strings against yabasic"
  row "strings 1e5: yabasic" "$(secs "$t_yab_s")" "${t_yab_s_rss} KiB" "pgmrun/yabasic $r_s" "<= 1.0" \
    "$verdict"
fi

if wanted typing; then
  # Mode 0 is the 40 x 25 window; each line wraps onto a second row.
  printf 'C: n = 0\n*loop T:Line #n of the typing benchmark, long enough to wrap at forty.\nC: n = n + 1\nJ(n < 100000): loop\n' > TYPING.PGM
  best t_type 3 "$PGMRUN" --headless --screen typing.screen TYPING
  expect_output typing.screen "Line 99999" "typing headless"
  row "typing 1e5 lines: headless" "$(secs "$t_type")" "${t_type_rss} KiB" "" "" ""

  # The terminal front-end writing into a pseudo-terminal that script(1) drains. 40-column
  # cells take two terminal columns, so the terminal is 80 x 25.
  t_pty=""
  for i in 1 2 3; do
    start=${EPOCHREALTIME/./}
    script -q -e -c "stty cols 80 rows 25; exec /usr/bin/time -f %M -o pty.rss $PGMRUN --screen pty.screen TYPING" typescript \
      >/dev/null 2>&1 </dev/null || { echo "pgmrun failed in the terminal:" >&2; tail -c 500 typescript >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    t=$(awk -v us=$((end - start)) 'BEGIN{printf "%.6f", us / 1e6}')
    if [ -z "$t_pty" ] || lt "$t" "$t_pty"; then t_pty=$t; pty_bytes=$(stat -c %s typescript); fi
  done
  expect_output pty.screen "Line 99999" "typing in the terminal"
  lt "$t_pty" 1 && ok_pty=0 || ok_pty=1
  judge $ok_pty "typing in the terminal"
  row "typing 1e5 lines: terminal into a pty (script)" "$(secs "$t_pty")" "$(tail -1 pty.rss) KiB" \
    "$pty_bytes bytes to the terminal" "< 1 s" "$verdict"

  # The same in tmux, a terminal emulator that parses everything it receives.
  tmux -L "$tmux_socket" -f /dev/null new-session -d -s typing -x 80 -y 25 "sleep 1000"
  tmux -L "$tmux_socket" set-option -g status off
  start=${EPOCHREALTIME/./}
  tmux -L "$tmux_socket" new-window -t typing -c "$work" \
    "$PGMRUN --screen tmux.screen TYPING; tmux -L $tmux_socket wait-for -S typed"
  tmux -L "$tmux_socket" wait-for typed
  end=${EPOCHREALTIME/./}
  t_tmux=$(awk -v us=$((end - start)) 'BEGIN{printf "%.6f", us / 1e6}')
  tmux -L "$tmux_socket" kill-session -t typing
  expect_output tmux.screen "Line 99999" "typing in tmux"
  lt "$t_tmux" 1 && ok_tmux=0 || ok_tmux=1
  judge $ok_tmux "typing in tmux"
  row "typing 1e5 lines: terminal in tmux" "$(secs "$t_tmux")" "-" "" "< 1 s" "$verdict"
fi

if wanted startup || wanted idle; then
  # 29999 bytes and 6999 body lines, the most a document may have: a title line, 6998 short
  # numbered lines and a last line with the text that F looks for.
  awk 'BEGIN {
    title = "#Benchmark document"; last = "the last line holds the needle"; lines = 6999; total = 29999
    n = lines - 1; rest = total - (length(title) + 1) - (length(last) + 1)
    width = int(rest / n) - 1; longer = rest - n * (width + 1)
    print title
    for (i = 1; i <= n; i++) { s = sprintf("%0" width "d", i % 10 ^ width); if (i <= longer) s = s "."; print s }
    print last
  }' > big.txt
  "$DOCBUILD" --viewer "$DOCSHOW" big.txt -o big >/dev/null
  [ "$(wc -c < big.txt)" -eq 29999 ] && [ "$(wc -l < big.txt)" -eq 7000 ] || {
    echo "the benchmark document came out wrong" >&2; exit 1; }
fi

if wanted startup; then
  printf 'T:Hello\n' > ONE.PGM
  ./big --headless --keys 'Fneedle{Enter}' --screen find.screen >/dev/null 2>&1 </dev/null
  expect_output find.screen "the last line holds the needle" "docshow F"
  # 23 lines to a page: PgDn steps 22 lines, so 318 of them reach the page with line 6999.
  pgdn=$(printf '{PgDn}%.0s' $(seq 318))
  ./big --headless --keys "$pgdn" --screen pgdn.screen >/dev/null 2>&1 </dev/null
  expect_output pgdn.screen "the last line holds the needle" "docshow PgDn"
  # Interleaved, so that the load of the machine falls on all of them alike; medians.
  for ((i = 0; i < 300; i++)); do
    once true.us /bin/true
    once one.us "$PGMRUN" --headless ONE
    once doc.us ./big --headless --keys '{Esc}'
    once find.us ./big --headless --keys 'Fneedle{Enter}{Esc}'
    once pgdn.us ./big --headless --keys "$pgdn{Esc}"
  done
  t_true=$(median true.us); t_one=$(median one.us); t_doc=$(median doc.us)
  t_find=$(median find.us); t_pgdn=$(median pgdn.us)
  rss_one=$(peak_rss "$PGMRUN" --headless ONE)
  rss_doc=$(peak_rss ./big --headless --keys '{Esc}')
  rss_find=$(peak_rss ./big --headless --keys 'Fneedle{Enter}{Esc}')
  rss_pgdn=$(peak_rss ./big --headless --keys "$pgdn{Esc}")

  row "process start and exit: /bin/true (floor)" "$(ms "$t_true")" "$(peak_rss /bin/true) KiB" "" "" ""
  lt "$t_one" 0.005 && lt "$rss_one" 8192 && ok=0 || ok=1
  judge $ok "pgmrun start-up"
  row "start-up: pgmrun one-line program to exit" "$(ms "$t_one")" "$rss_one KiB" "" \
    "< 5 ms, < 8192 KiB" "$verdict"
  lt "$t_doc" 0.005 && lt "$rss_doc" 8192 && ok=0 || ok=1
  judge $ok "docshow start-up"
  row "start-up: docshow 6999 lines to first page" "$(ms "$t_doc")" "$rss_doc KiB" "" \
    "< 5 ms, < 8192 KiB" "$verdict"
  row "docshow: F to the last line, and exit" "$(ms "$t_find")" "$rss_find KiB" \
    "$(ms "$(awk -v a="$t_find" -v b="$t_doc" 'BEGIN{print a - b}')") beyond start-up" "" ""
  row "docshow: 318 x PgDn to the last page, and exit" "$(ms "$t_pgdn")" "$rss_pgdn KiB" \
    "$(ms "$(awk -v a="$t_pgdn" -v b="$t_doc" 'BEGIN{print a - b}')") beyond start-up" "" ""
fi

if wanted idle; then
  printf 'T:Waiting for an answer\nA:\n' > IDLE.PGM
  printf 'TS:m18;x1;f14;r1,30,5\nT:Waiting for an answer\nA:\n' > IDLEGFX.PGM
  # CPU time of a process in nanoseconds: the first field of schedstat, or else user and system
  # time in clock ticks.
  cpu_ns() {
    if [ -r "/proc/$1/schedstat" ]; then
      awk '{print $1}' "/proc/$1/schedstat"
    else
      awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) * 1e9 / hz}' "/proc/$1/stat"
    fi
  }
  tmux -L "$tmux_socket" -f /dev/null new-session -d -s idle_pgm -x 80 -y 25 "exec $PGMRUN IDLE"
  tmux -L "$tmux_socket" set-option -g status off
  tmux -L "$tmux_socket" new-session -d -s idle_doc -x 80 -y 25 "exec ./big"
  tmux -L "$tmux_socket" new-session -d -s idle_gfx -x 80 -y 25 "exec $PGMRUN IDLEGFX"
  sleep 1
  pid_pgm=$(tmux -L "$tmux_socket" list-panes -t idle_pgm -F '#{pane_pid}')
  pid_doc=$(tmux -L "$tmux_socket" list-panes -t idle_doc -F '#{pane_pid}')
  pid_gfx=$(tmux -L "$tmux_socket" list-panes -t idle_gfx -F '#{pane_pid}')
  tmux -L "$tmux_socket" capture-pane -p -t idle_pgm | grep -q "Waiting for an answer" || {
    echo "pgmrun did not reach its A: prompt in tmux" >&2; exit 1; }
  tmux -L "$tmux_socket" capture-pane -p -t idle_doc | grep -q "Benchmark document" || {
    echo "docshow did not show its first page in tmux" >&2; exit 1; }
  tmux -L "$tmux_socket" capture-pane -p -t idle_gfx | grep -q "▀" || {
    echo "pgmrun did not show its mode-18 picture in tmux" >&2; exit 1; }
  a_pgm=$(cpu_ns "$pid_pgm"); a_doc=$(cpu_ns "$pid_doc"); a_gfx=$(cpu_ns "$pid_gfx")
  sleep 10
  b_pgm=$(cpu_ns "$pid_pgm"); b_doc=$(cpu_ns "$pid_doc"); b_gfx=$(cpu_ns "$pid_gfx")
  hwm() { awk '/^VmHWM:/{print $2}' "/proc/$1/status"; }
  idle_rss_pgm=$(hwm "$pid_pgm"); idle_rss_doc=$(hwm "$pid_doc"); idle_rss_gfx=$(hwm "$pid_gfx")
  tmux -L "$tmux_socket" kill-server
  for which in pgm doc gfx; do
    a=a_$which; b=b_$which
    printf -v "idle_$which" '%s' "$(awk -v a="${!a}" -v b="${!b}" 'BEGIN{printf "%.3f", (b - a) / 1e9 / 10 * 100}')"
  done
  lt "$idle_pgm" 1 && ok=0 || ok=1
  judge $ok "pgmrun idle"
  row "idle: pgmrun at an A: prompt, 10 s in tmux" "${idle_pgm}% CPU" "$idle_rss_pgm KiB" \
    "$(awk -v p="$idle_pgm" 'BEGIN{printf "%.1f ms CPU", p * 100}')" "< 1% of a core" "$verdict"
  lt "$idle_doc" 1 && ok=0 || ok=1
  judge $ok "docshow idle"
  row "idle: docshow at its page view, 10 s in tmux" "${idle_doc}% CPU" "$idle_rss_doc KiB" \
    "$(awk -v p="$idle_doc" 'BEGIN{printf "%.1f ms CPU", p * 100}')" "< 1% of a core" "$verdict"
  lt "$idle_gfx" 1 && ok=0 || ok=1
  judge $ok "pgmrun idle in a graphics mode"
  row "idle: pgmrun at an A: prompt in mode 18 (half blocks), 10 s in tmux" "${idle_gfx}% CPU" \
    "$idle_rss_gfx KiB" "$(awk -v p="$idle_gfx" 'BEGIN{printf "%.1f ms CPU", p * 100}')" \
    "< 1% of a core" "$verdict"
fi

if wanted drawing; then
  # Each drawing from the command line to the written pixel dump, and beside it the time beyond
  # the same program without the drawing (the mode set and the dump); every picture is checked.
  printf 'TS:m18\n' > MODE18.PGM
  printf 'TS:m18\nG:g320,240;p14\n' > FILL.PGM
  printf 'TS:m18\nG:g0,0;c14;b32767,32767\n' > BAR.PGM
  printf 'TS:m18\nG:g320,240;c14;*1000(a40,360)\n' > CIRCLES.PGM
  printf 'TS:m18\nG:g320,240;c14;a40,360\n' > CIRCLE.PGM
  printf 'TS:m18\nG:c14;g0,0;*5000(d639,479;d0,1)\n' > LINES.PGM
  # After the first pass every line repeats one of the three that the first four make.
  printf 'TS:m18\nG:c14;g0,0;d639,479;d0,1;d639,479\n' > THREELINES.PGM
  best t_mode18 9 "$PGMRUN" --headless --pixels mode18.pixels MODE18
  best t_fill 9 "$PGMRUN" --headless --pixels fill.pixels FILL
  awk 'length($0) != 640 || $0 !~ /^e+$/ { bad = 1 } END { exit bad || NR != 480 }' fill.pixels || {
    echo "the fill did not cover the 640 x 480 screen" >&2; exit 1; }
  best t_bar 5 "$PGMRUN" --headless --pixels bar.pixels BAR
  awk 'length($0) != 640 || $0 !~ /^e+$/ { bad = 1 } END { exit bad || NR != 480 }' bar.pixels || {
    echo "the bar did not cover the 640 x 480 screen" >&2; exit 1; }
  best t_circles 5 "$PGMRUN" --headless --pixels circles.pixels CIRCLES
  "$PGMRUN" --headless --pixels circle.pixels CIRCLE </dev/null
  grep -q e circle.pixels && cmp -s circles.pixels circle.pixels || {
    echo "1000 circles did not draw the picture of one" >&2; exit 1; }
  best t_lines 5 "$PGMRUN" --headless --pixels lines.pixels LINES
  "$PGMRUN" --headless --pixels threelines.pixels THREELINES </dev/null
  grep -q e threelines.pixels && cmp -s lines.pixels threelines.pixels || {
    echo "10000 lines did not draw the picture of three" >&2; exit 1; }
  beyond() { awk -v a="$1" -v b="$t_mode18" 'BEGIN{printf "%.6f", a - b}'; }
  row "drawing: mode 18 set and its pixel dump (floor)" "$(ms "$t_mode18")" "${t_mode18_rss} KiB" "" "" ""
  d_fill=$(beyond "$t_fill")
  lt "$t_fill" 0.020 && ok=0 || ok=1
  judge $ok "flood fill"
  row "drawing: flood fill of 640 x 480 (mode 18)" "$(ms "$t_fill")" "${t_fill_rss} KiB" \
    "$(ms "$d_fill") beyond the floor" "< 20 ms" "$verdict"
  row "drawing: bar b32767,32767, a billion dots (mode 18)" "$(ms "$t_bar")" "${t_bar_rss} KiB" \
    "$(ms "$(beyond "$t_bar")") beyond the floor" "" ""
  row "drawing: 1000 circles a40,360 (mode 18)" "$(ms "$t_circles")" "${t_circles_rss} KiB" \
    "$(ms "$(beyond "$t_circles")") beyond the floor" "" ""
  row "drawing: 10000 slanted lines (mode 18)" "$(ms "$t_lines")" "${t_lines_rss} KiB" \
    "$(ms "$(beyond "$t_lines")") beyond the floor" "" ""
fi

{
  echo "measurement|time|peak RSS|ratio / note|target|"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NR }
  END {
    for (r = 1; r <= n; r++) {
      line = sprintf("%-" w[1] "s  %" w[2] "s  %" w[3] "s  %-" w[4] "s  %-" w[5] "s  %s",
                     cell[r, 1], cell[r, 2], cell[r, 3], cell[r, 4], cell[r, 5], cell[r, 6])
      sub(/ +$/, "", line); print line
    }
  }'
echo
cpu=$(awk -F': ' '/^model name/{print $2; exit}' /proc/cpuinfo)
echo "machine: $cpu, $(nproc) cores, Debian $(cat /etc/debian_version), Linux $(uname -r)"
echo "built from commit $(git -C "$root" describe --always --dirty 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC')"
if [ ${#missed[@]} -gt 0 ]; then
  echo "targets missed: ${missed[*]}"
fi
