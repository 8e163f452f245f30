#!/usr/bin/env bash
# The one test command: installs what is missing, then builds and runs every
# test suite. Exits non-zero on the first failing suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== host build: engine, form and their tests"
cmake --preset host
cmake --build --preset host
ctest --preset host

if [ -f scripts/test-win32.sh ]; then
  echo "== win32 build: the program and its tests under Wine"
  bash scripts/test-win32.sh
fi
