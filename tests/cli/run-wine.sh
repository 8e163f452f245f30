#!/usr/bin/env bash
# quenvar-cli.exe under Wine: the shared case table, the batch fixture and
# the window's table (run_cases.py), with the host build's output as the
# bytes the machine formats must match, the outputs of the host's snapshot
# (tests/cli/snapshot.py), then its unit tests. A console
# program needs no display: DISPLAY is cleared. The Wine prefix is its own,
# under the win32 build directory. Prints "ok -"/"FAIL -" lines and
# "cli: N passed, N failed"; non-zero on any failure.
#
#   tests/cli/run-wine.sh [WIN32_BUILD_DIR] [HOST_BUILD_DIR]   (default build/win32, build/host)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
win=$(realpath -m "${1:-build/win32}")
host=$(realpath -m "${2:-build/host}")

# The host program and the window's table, for comparison.
if [ ! -f "$host/CMakeCache.txt" ]; then cmake --preset host -B "$host" > /dev/null || exit 1; fi
cmake --build "$host" --target quenvar-cli quenvar_window_table_dump > /dev/null || exit 1
cmake --build "$win" --target quenvar-cli quenvar_cli_tests > /dev/null || exit 1

export WINEPREFIX="$win/cli-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset DISPLAY
# The prefix is made before the checks, which want an empty standard error.
[ -d "$WINEPREFIX" ] || wineboot -i > /dev/null 2>&1
# The version the table's @VERSION@ stands for, as CMake holds it for this build.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
status=0
python3 tests/cli/run_cases.py --version "$version" --wine --same-as "$host/cli/quenvar-cli" \
  --window-dump "$host/tests/cli/quenvar_window_table_dump" "$win/cli/quenvar-cli.exe" || status=1
# Every output of the host's snapshot (tests/cli/snapshot.py and its hashes),
# the i686 program's bytes the same.
if python3 tests/cli/snapshot.py --wine "$win/cli/quenvar-cli.exe" > "$win/cli-snapshot.log" 2>&1; then
  echo "ok - quenvar-cli's outputs under Wine the recorded snapshot's"
else
  echo "FAIL - quenvar-cli's outputs under Wine differ from the recorded snapshot (see $win/cli-snapshot.log)"
  status=1
fi
if wine "$win/tests/cli/quenvar_cli_tests.exe" > "$win/cli-unit.log" 2>&1; then
  echo "ok - quenvar-cli unit tests under Wine"
else
  echo "FAIL - quenvar-cli unit tests under Wine (see $win/cli-unit.log)"
  status=1
fi
wineserver -k 2> /dev/null
exit "$status"
