#!/usr/bin/env bash
# Every end-to-end case of tests/programs run with decoded lines and without them
# (run_both_ways.sh): the same output, files and status both ways.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${SOURCE_DIR:-$(cd "$here/../../.." && pwd)}
export PGMRUN DOCSHOW DOCBUILD PGMSCRAMBLE SOURCE_DIR=$source_dir
cases=()
for case_dir in "$source_dir"/tests/programs/*/; do
  [ -f "$case_dir/run" ] && cases+=("${case_dir%/}")
done
# A case runs its `run` script as run_case.sh does, without its golden files.
printf '%s\0' "${cases[@]}" |
  xargs -0 -P "$(nproc)" -I{} bash -c \
    'out=$("$0" "{}" bash -c "rm -rf expected && bash ./run" 2>&1) || { echo "$out"; exit 1; }' \
    "$here/run_both_ways.sh" >"${TMPDIR:-/tmp}/decoded_suite.$$" 2>&1
status=$?
cat "${TMPDIR:-/tmp}/decoded_suite.$$"
rm -f "${TMPDIR:-/tmp}/decoded_suite.$$"
[ $status -eq 0 ] && echo "${#cases[@]} cases: the same both ways"
exit $status
