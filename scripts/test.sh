#!/usr/bin/env bash
# The one test command: installs what is missing, then builds and runs every
# test suite: the host unit tests, the Windows program's tests under Wine
# (its unit tests cross-built for i686, its resources, the real window and a
# short soak), a short run of every fuzzer, the web edition in a browser, and
# the release's packages (built twice, unpacked, installed and used). Every suite runs even when
# one before it failed; the last line counts them, and the exit status is
# non-zero when any failed.
#
#   scripts/test.sh [fuzz-seconds]        default 60 seconds per fuzzer
set -uo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-60}

bash scripts/setup.sh || exit 1

passed=0
failed=0
failed_names=()
suite() {  # suite NAME COMMAND...
  local name=$1
  shift
  echo
  echo "== $name"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failed_names+=("$name")
  fi
}

host_tests() {
  # The every-binary32 sweep of the shortest writer (label sweep) is left
  # out: it runs by hand, ctest --preset host -L sweep.
  cmake --preset host && cmake --build --preset host && ctest --preset host -LE sweep || return 1
  # What the host engine answers on a seeded input set: the cross-built unit
  # tests must give the very same bits and texts on i686.
  mkdir -p build/recorded &&
    build/host/tools/quenvar_record_results build/recorded/parse.txt build/recorded/format.txt
}

suite "host build: engine, form and their unit tests" host_tests
export QUENVAR_PARSE_CASES="$PWD/build/recorded/parse.txt"
export QUENVAR_FIXED6_CASES="$PWD/build/recorded/format.txt"
suite "win32 build: the program and its tests under Wine" bash scripts/test-win32.sh
suite "fuzzers: ${fuzz_seconds} s each" bash fuzz/run.sh build/fuzz "$fuzz_seconds"
suite "web edition: the page's module and its tests in Debian's chromium" bash tests/web/run.sh
suite "release packages: built twice, unpacked, installed and used" bash tests/install/run.sh

echo
[ "$failed" -eq 0 ] || echo "failed: ${failed_names[*]}"
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
