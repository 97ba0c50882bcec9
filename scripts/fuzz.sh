#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (build-fuzz) and runs each for SECONDS (default 600),
# all at once: scripts/fuzz.sh [SECONDS] [HARNESS...]. Harnesses: program key_script docbuild
# machine_code. Corpora grow in build-fuzz/corpus/HARNESS, seeded by tests/fuzz/make_seeds.sh
# (tests/programs, examples); a crash, leak or hang is written to build-fuzz/findings/ and makes
# the status 1.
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
mkdir -p build-fuzz/findings
tests/fuzz/make_seeds.sh "$seeds" "${harnesses[@]}"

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
