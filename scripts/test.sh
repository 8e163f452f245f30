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

# What the host engine answers on a seeded input set: the cross-built unit
# tests must give the very same bits and texts on i686.
mkdir -p build/recorded
build/host/tools/quenvar_record_results build/recorded/parse.txt build/recorded/format.txt
export QUENVAR_PARSE_CASES="$PWD/build/recorded/parse.txt"
export QUENVAR_FIXED6_CASES="$PWD/build/recorded/format.txt"

echo "== win32 build: the program and its tests under Wine"
bash scripts/test-win32.sh
