#!/usr/bin/env bash
# Runs a fuzzing harness once on each of its seeds, made afresh from the tree in FOLDER/HARNESS
# (a developer's corpora in build-fuzz play no part): run_seeds.sh HARNESS-BINARY HARNESS FOLDER.
# A crash, a sanitizer's report, a leak or a hang fails it, and the harness names the input.
set -euo pipefail
binary=$1
harness=$2
seeds=$3/$harness
rm -rf "$seeds"
"$(dirname "$0")/make_seeds.sh" "$3" "$harness"
# Each file named alone, so that a libFuzzer build (-DFUZZ=ON) also runs each once and stops.
if ! "$binary" -timeout=60 "$seeds"/*; then
  echo "run one again with: $binary $seeds/NAME"
  exit 1
fi
