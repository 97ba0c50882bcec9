#!/usr/bin/env bash
# Programs made at random (decoded_program_generator) run with decoded lines and without them
# (run_both_ways.sh), headless with their key scripts: the same screen, attributes, pixels,
# files, output and status both ways.
#
#   generated_programs.sh [COUNT [SEED]]     (defaults: 2000 programs, seed 1)
#
# GENERATOR names the generator, PGMRUN the interpreter.
set -u
here=$(cd "$(dirname "$0")" && pwd)
count=${1:-2000}
seed=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/all"
"$GENERATOR" "$seed" "$count" "$work/all" || exit 1
for program in "$work"/all/*.PGM; do
  name=$(basename "$program" .PGM)
  mkdir "$work/$name"
  mv "$program" "$work/all/$name.KEYS" "$work/$name/"
done
export PGMRUN
find "$work" -mindepth 1 -maxdepth 1 -name 'G*' -print0 | sort -z |
  xargs -0 -P "$(nproc)" -I{} bash -c '
    name=$(basename "{}")
    "$0" "{}" bash -c "\"\$PGMRUN\" --headless --keys-file $name.KEYS --screen screen \
      --screen-attr attr --pixels pixels $name" >"{}.report" 2>&1 || true' \
    "$here/run_both_ways.sh"
failed=0
for report in "$work"/*.report; do
  if [ -s "$report" ]; then
    failed=$((failed + 1))
    if [ $failed -le 5 ]; then
      cat "$report"
      name=$(basename "$report" .report)
      echo "--- the program $name (seed $seed):"
      cat -A "$work/$name/$name.PGM" | head -80
    fi
  fi
done
if [ $failed -gt 0 ]; then
  echo "$failed of $count programs differ"
  exit 1
fi
echo "$count programs: the same both ways"
