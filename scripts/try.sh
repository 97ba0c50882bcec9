#!/usr/bin/env bash
# Builds both programs, builds the example document and runs the example lesson in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
if [ -f examples/guide.txt ]; then
  build/docbuild examples/guide.txt -o examples/guide
fi
if [ -f examples/LESSON.PGM ]; then
  cd examples && exec ../build/pgmrun LESSON
fi
