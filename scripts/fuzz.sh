#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (build-fuzz) and runs each for SECONDS (default 600),
# all at once: scripts/fuzz.sh [SECONDS] [HARNESS...]. Harnesses: program key_script docbuild
# machine_code. Corpora grow in build-fuzz/corpus/HARNESS, seeded from tests/programs and
# examples; a crash, leak or hang is written to build-fuzz/findings/ and makes the status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(program key_script docbuild machine_code)
scripts/install-deps.sh
# clang and its libFuzzer runtime, from Debian.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null |
    grep -q 'install ok installed'; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
      clang libclang-rt-dev
fi
cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${harnesses[@]/#/fuzz_}"

seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{program,key_script,docbuild,machine_code} build-fuzz/findings
n=0
for f in tests/programs/*/*.PGM tests/programs/*/*.pgm examples/*.PGM; do
  [ -f "$f" ] && cp "$f" "$seeds/program/$((n += 1)).PGM"
done
# The key scripts the end-to-end cases type, and the scripts themselves as text with braces.
for f in tests/programs/*/run tests/documents/*/run; do
  n=$((n + 1))
  grep -o -- "--keys '[^']*'" "$f" | sed "s/^--keys '//; s/'$//" >"$seeds/key_script/$n.keys" || true
  cp "$f" "$seeds/key_script/$n.run"
done
# A document: the first byte chooses the raw form (odd) or the markup (even).
for f in examples/*.txt; do
  { printf '\0'; cat "$f"; } >"$seeds/docbuild/$(basename "$f")"
done
printf '\1pTitle\r1\x0f2\rline two\r' >"$seeds/docbuild/raw.bin"
# Routines: 16 bytes of registers, then the bytes of each string the machine-code cases run.
for f in tests/programs/machine_code*/MAIN.PGM; do
  grep -a '^C:[a-z]*\$ = "' "$f" | sed 's/^C:[a-z]*\$ = "//; s/"\r\?$//' | while IFS= read -r code; do
    n=$((n + 1))
    { head -c 16 /dev/zero; printf '%s' "$code"; } >"$seeds/machine_code/$n.bin"
  done
done

pids=()
for harness in "${harnesses[@]}"; do
  mkdir -p "build-fuzz/corpus/$harness"
  build-fuzz/tests/fuzz/"fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$harness-" \
      "build-fuzz/corpus/$harness" "$seeds/$harness" >"build-fuzz/$harness.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${harnesses[$i]}: $(grep -a 'stat::number_of_executed_units' "build-fuzz/${harnesses[$i]}.log" | awk '{print $2}') runs, nothing found"
  else
    echo "${harnesses[$i]}: FOUND a fault, see build-fuzz/${harnesses[$i]}.log and build-fuzz/findings/"
    status=1
  fi
done
exit $status
