#!/usr/bin/env bash
# Makes the seeds of the fuzzing harnesses from the suite's own cases and the examples, one
# folder a harness: tests/fuzz/make_seeds.sh FOLDER [HARNESS...] (all four when none is named).
# scripts/fuzz.sh starts its corpora from them, and the suite runs every harness on them.
set -euo pipefail
export LC_ALL=C  # the routines are bytes, not characters
[ $# -ge 1 ] || { echo "usage: $0 FOLDER [HARNESS...]" >&2; exit 2; }
mkdir -p "$1"
seeds=$(cd "$1" && pwd)
shift
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(program key_script docbuild machine_code)
cd "$(dirname "$0")/../.."

# Every program of the end-to-end cases, and the example lessons, named after their place.
program() {
  local f name
  for f in tests/programs/*/*.PGM tests/programs/*/*.pgm examples/*.PGM; do
    [ -f "$f" ] || continue
    name=${f#tests/programs/}
    cp "$f" "$seeds/program/${name//\//-}"
  done
}

# The key scripts the end-to-end cases type, and the scripts themselves as text with braces.
key_script() {
  local f name
  for f in tests/programs/*/run tests/documents/*/run; do
    name=${f#tests/}
    name=${name%/run}
    name=${name//\//-}
    grep -o -- "--keys '[^']*'" "$f" | sed "s/^--keys '//; s/'$//" >"$seeds/key_script/$name.keys" || true
    cp "$f" "$seeds/key_script/$name.run"
  done
}

# A document: the first byte chooses the raw form (odd) or the markup (even).
docbuild() {
  local f
  for f in examples/*.txt; do
    { printf '\0'; cat "$f"; } >"$seeds/docbuild/$(basename "$f")"
  done
  printf '\1pTitle\r1\x0f2\rline two\r' >"$seeds/docbuild/raw.bin"
}

# Routines: 16 bytes of registers, then the bytes of each string the machine-code cases run.
machine_code() {
  local f case_name n code
  for f in tests/programs/machine_code*/MAIN.PGM; do
    case_name=$(basename "$(dirname "$f")")
    n=0
    while IFS= read -r code; do
      n=$((n + 1))
      { head -c 16 /dev/zero; printf '%s' "$code"; } >"$seeds/machine_code/$case_name-$n.bin"
    done < <(grep -a '^C:[a-z]*\$ = "' "$f" | sed 's/^C:[a-z]*\$ = "//; s/"\r\?$//')
  done
}

for harness in "${harnesses[@]}"; do
  case $harness in
    program | key_script | docbuild | machine_code)
      mkdir -p "$seeds/$harness"
      "$harness"
      ;;
    *) echo "$0: no harness $harness" >&2; exit 2 ;;
  esac
done
