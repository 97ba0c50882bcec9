#!/usr/bin/env bash
# Measures pgmrun and docshow against the programs people would use instead, and prints a table
# of times, peak memory and ratios. Not part of the test suite.
#
#   bench/run.sh            all measurements
#   bench/run.sh loop typing ...   only the named groups (loop strings typing startup idle)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

need=()
for p in yabasic bwbasic lua5.4 time tmux bsdutils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench >/dev/null
PGMRUN=$root/build-bench/pgmrun
DOCSHOW=$root/build-bench/docshow
DOCBUILD=$root/build-bench/docbuild

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(loop strings typing startup idle)
wanted() { local g; for g in "${groups[@]}"; do [ "$g" = "$1" ] && return 0; done; return 1; }

rows=()
# measure NAME REPEAT COMMAND...: best wall time of REPEAT runs (seconds) and its peak RSS (KiB)
measure() {
  local name=$1 repeat=$2; shift 2
  local best="" best_rss=0 i out t rss
  for ((i = 0; i < repeat; i++)); do
    out=$( { /usr/bin/time -f '%e %M' "$@" >/dev/null 2>/dev/null; } 2>&1 | tail -1)
    t=${out% *}; rss=${out#* }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; best_rss=$rss; fi
  done
  printf -v "$name" '%s' "$best"
  printf -v "${name}_rss" '%s' "$best_rss"
}
# precise NAME COUNT COMMAND...: mean wall time in milliseconds over COUNT runs
precise() {
  local name=$1 count=$2; shift 2
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < count; i++)); do "$@" >/dev/null 2>&1 </dev/null; done
  end=$(date +%s%N)
  printf -v "$name" '%s' "$(awk -v s="$start" -v e="$end" -v n="$count" 'BEGIN{printf "%.2f", (e-s)/n/1e6}')"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (b+0 == 0) print "-"; else printf "%.2f", a/b }'; }
row() { rows+=("$(printf '%-44s %10s %10s %s' "$1" "$2" "$3" "$4")"); }

if wanted loop; then
  printf 'C: i = 0\n*label C: i = i + 1\nJ(i < 1000000): label\n' > LOOP.PGM
  printf 'i = 0\nlabel top\ni = i + 1\nif i < 1000000 goto top\n' > loop.yab
  printf '10 I = 0\n20 I = I + 1\n30 IF I < 1000000 THEN 20\n40 SYSTEM\n' > loop.bas
  echo 'local i = 0 while i < 1000000 do i = i + 1 end' > loop.lua
  measure t_pgm 3 "$PGMRUN" --headless LOOP
  measure t_yab 3 yabasic loop.yab
  measure t_bwb 1 bwbasic loop.bas
  measure t_lua 3 lua5.4 loop.lua
  row "loop 1e6: pgmrun" "${t_pgm}s" "${t_pgm_rss}K" ""
  row "loop 1e6: yabasic" "${t_yab}s" "${t_yab_rss}K" "pgmrun/yabasic $(ratio "$t_pgm" "$t_yab") (target <= 1.0)"
  row "loop 1e6: bwbasic" "${t_bwb}s" "${t_bwb_rss}K" "bwbasic/pgmrun $(ratio "$t_bwb" "$t_pgm") (target >= 100)"
  row "loop 1e6: lua5.4 (floor)" "${t_lua}s" "${t_lua_rss}K" "pgmrun/lua $(ratio "$t_pgm" "$t_lua")"
fi

if wanted strings; then
  answer="the quick brown fox jumps over the lazy dog while the cat sleeps under a warm sun"
  cat > STRINGS.PGM <<PGM
D: s\$(100), t\$(200)
C: %b = "$answer"
C: n = 0
*loop M: zebra!lion&tiger!bear@wolf!eagle&hawk!shark!whale@seal!moose&elk!otter!cat&mat!sun@warm
C: t\$ = "match " !! %n; s\$ = t\$ !! " of " !! n; s\$(3,4) = "WXYZ"
C: n = n + 1
J(n < 100000): loop
PGM
  cat > strings.yab <<YAB
b\$ = "$answer"
data "zebra","","lion","tiger","bear","wolf","eagle","hawk","shark",""
data "whale","seal","moose","elk","otter","","cat","mat","sun","warm"
n = 0
dim p1\$(10), p2\$(10), mode(10)
for k = 1 to 10 : read p1\$(k), p2\$(k) : next k
mode(2) = 1 : mode(3) = 2 : mode(4) = 1 : mode(6) = 2 : mode(7) = 1 : mode(9) = 1 : mode(10) = 2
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
YAB
  measure t_pgm_s 3 "$PGMRUN" --headless STRINGS
  measure t_yab_s 3 yabasic strings.yab
  row "strings 1e5: pgmrun" "${t_pgm_s}s" "${t_pgm_s_rss}K" ""
  row "strings 1e5: yabasic" "${t_yab_s}s" "${t_yab_s_rss}K" "pgmrun/yabasic $(ratio "$t_pgm_s" "$t_yab_s") (target <= 1.0)"
fi

if wanted typing; then
  printf 'C: n = 0\n*loop T:Line #n of the typing benchmark, long enough to wrap at forty.\nC: n = n + 1\nJ(n < 100000): loop\n' > TYPING.PGM
  measure t_type 3 "$PGMRUN" --headless TYPING
  row "typing 1e5 lines: headless" "${t_type}s" "${t_type_rss}K" ""
  start=$(date +%s%N)
  script -q -e -c "stty cols 80 rows 25; $PGMRUN TYPING" typescript >/dev/null 2>&1 </dev/null || true
  end=$(date +%s%N)
  bytes=$(stat -c %s typescript 2>/dev/null || echo 0)
  t_term=$(awk -v s="$start" -v e="$end" 'BEGIN{printf "%.2f", (e-s)/1e9}')
  row "typing 1e5 lines: terminal (pty)" "${t_term}s" "-" "$bytes bytes sent (target < 1 s)"
fi

if wanted startup; then
  echo 'R: one line' > ONE.PGM
  precise t_one 100 "$PGMRUN" --headless ONE
  measure x_one 1 "$PGMRUN" --headless ONE
  row "start-up: one-line program" "${t_one}ms" "${x_one_rss}K" "target < 5 ms, < 8192 KiB"
  awk 'BEGIN{ t = "#Benchmark document\n"; n = 0; for (i = 1; i <= 6998; i++) { s = sprintf("Line %d of the long document.", i); t = t s "\n" }; t = t "needle at the very end"; print t > "big.txt" }'
  while [ "$(stat -c %s big.txt)" -gt 29999 ]; do sed -i '$d' big.txt; done
  "$DOCBUILD" big.txt -o big >/dev/null
  precise t_doc 50 ./big --headless --keys '{Esc}'
  measure x_doc 1 ./big --headless --keys '{Esc}'
  row "start-up: docshow 6999-line document" "${t_doc}ms" "${x_doc_rss}K" "target < 5 ms, < 8192 KiB"
  precise t_find 20 ./big --headless --keys 'Fneedle\n{Esc}'
  row "docshow: F to the last line" "${t_find}ms" "-" ""
  pgdn=$(printf '{PgDn}%.0s' $(seq 320))
  precise t_pgdn 5 ./big --headless --keys "$pgdn{Esc}"
  row "docshow: PgDn first to last page" "${t_pgdn}ms" "-" ""
fi

if wanted idle; then
  printf 'T:Waiting for an answer\nA:\n' > IDLE.PGM
  cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  idle_run() {
    local session=$1; shift
    tmux new-session -d -s "$session" -x 80 -y 25 "$*"
    sleep 1
    local pid
    pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
    local before after
    before=$(cpu_of "$pid"); sleep 10; after=$(cpu_of "$pid")
    tmux kill-session -t "$session"
    awk -v a="$before" -v b="$after" -v hz="$(getconf CLK_TCK)" 'BEGIN{printf "%.2f", (b-a)/hz/10*100}'
  }
  i_pgm=$(idle_run bench_idle_pgm "cd $work && exec $PGMRUN IDLE")
  row "idle at A: prompt (10 s, terminal)" "${i_pgm}%" "-" "of one core (target < 1%)"
  if [ -x ./big ]; then
    i_doc=$(idle_run bench_idle_doc "cd $work && exec ./big")
    row "idle at docshow page view (10 s, terminal)" "${i_doc}%" "-" "of one core (target < 1%)"
  fi
fi

printf '%-44s %10s %10s %s\n' "measurement" "time" "peak RSS" "ratio / note"
printf '%s\n' "${rows[@]}"
echo
echo "machine: $(nproc) cores, $(awk -F: '/model name/{print $2; exit}' /proc/cpuinfo | sed 's/^ //'), $(uname -sr)"
