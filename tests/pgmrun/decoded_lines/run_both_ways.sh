#!/usr/bin/env bash
# Runs a command twice in two copies of a folder, once with decoded lines (the default) and once
# with PGMRUN_DECODE=0, and compares everything the runs leave: the files of the folder (screen,
# attribute and pixel dumps, data and record files, the program text itself), and each run's
# standard output, standard error and exit status.
#
#   run_both_ways.sh FOLDER COMMAND...
#
# Both runs use the same path, one after the other, since what a run writes may name it. Prints
# the differences and exits 1 when there are any, 2 when a run takes longer than a minute.
set -u
folder=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for way in decoded read; do
  mkdir "$scratch/run"
  cp -r "$folder"/. "$scratch/run"/
  value=1
  [ "$way" = read ] && value=0
  (cd "$scratch/run" && PGMRUN_DECODE=$value timeout 60 "$@" >../$way.stdout 2>../$way.stderr </dev/null
   echo $? >../$way.status)
  mv "$scratch/run" "$scratch/$way"
  if [ "$(cat "$scratch/$way.status")" = 124 ]; then
    echo "TIMEOUT: $folder ($way)"
    exit 2
  fi
done
failed=0
for part in stdout stderr status; do
  if ! cmp -s "$scratch/decoded.$part" "$scratch/read.$part"; then
    echo "DIFFERS: $part of $folder (decoded, then read)"
    diff -u -a "$scratch/decoded.$part" "$scratch/read.$part" | head -40
    failed=1
  fi
done
if ! diff -r -q --no-dereference "$scratch/decoded" "$scratch/read" >/dev/null; then
  echo "DIFFERS: files of $folder (decoded, then read)"
  diff -r -a -u --no-dereference "$scratch/decoded" "$scratch/read" | head -60
  failed=1
fi
exit $failed
