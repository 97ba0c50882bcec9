#!/usr/bin/env bash
# Runs one end-to-end case: copies the case folder to a scratch folder, runs its `run` script
# there (stdout, stderr and the exit status are kept as the files stdout, stderr and status),
# then compares every file under the case's `expected` folder with the file of the same name
# in the scratch folder. With UPDATE_GOLDEN=1 the produced files replace the expected ones.
set -u
case_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$case_dir"/. "$work"/
rm -rf "$work/expected"
cd "$work" || exit 1
bash ./run >stdout 2>stderr </dev/null
echo $? >status
failed=0
if [ ! -d "$case_dir/expected" ]; then
  echo "no expected folder in $case_dir"
  exit 1
fi
while IFS= read -r -d '' want; do
  rel=${want#"$case_dir/expected/"}
  if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
    if [ -f "$work/$rel" ]; then cp "$work/$rel" "$want"; fi
    continue
  fi
  if [ ! -f "$work/$rel" ]; then
    echo "MISSING: $rel was not produced"
    failed=1
  elif ! cmp -s "$want" "$work/$rel"; then
    echo "DIFFERS: $rel (expected, then produced)"
    diff -u "$want" "$work/$rel" | head -60
    failed=1
  fi
done < <(find "$case_dir/expected" -type f -print0)
if [ $failed = 1 ]; then
  echo "--- stderr of the run ---"
  head -40 "$work/stderr"
fi
exit $failed
