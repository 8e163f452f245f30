#!/usr/bin/env bash
# Tests of the Windows program on the real Win32 API under Wine:
#   1. cross-builds the win32 preset (quenvar.exe, the unit tests, the
#      end-to-end programs) and checks the build is reproducible;
#   2. runs the engine's unit tests, cross-built for i686, under Wine (ctest);
#   3. checks the compiled resources and the image (res_check);
#   4. drives the real quenvar.exe under Wine in Xvfb (e2e_driver), with
#      x_watch reporting the pointer and the bells from the display;
#   5. runs the short soak of random user events (scripts/soak.sh) in a
#      display and prefix of its own.
# Installs nothing: it stops at once, naming scripts/setup.sh, when a tool is
# missing (scripts/test.sh installs first). Its own Xvfb, Wine prefix and
# processes are cleaned up on the way out. The last line reads
# "e2e: N passed, N failed" (every res_check, e2e_driver and soak test and
# the checks made here); the exit code is non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/win32"
run="$build/e2e-run"
cd "$root"

# shellcheck source=scripts/require.sh
source "$root/scripts/require.sh"
require_win32_build_and_wine
require_commands g++ python3
require_files /usr/include/X11/Xlib.h /usr/include/X11/extensions/Xfixes.h

status=0
e2e_log="$run/results.log"

say() { printf '%s\n' "$*"; }
# Records one check made by this script in the format the test programs use.
record() {  # record NAME OK? [MESSAGE]
  if [ "$2" = 0 ]; then
    say "ok - $1" | tee -a "$e2e_log"
  else
    say "FAIL - $1" | tee -a "$e2e_log"
    [ -n "${3:-}" ] && say "    $3" | tee -a "$e2e_log"
  fi
}

say "== build (win32 preset)"
cmake --preset win32 || exit 1
cmake --build --preset win32 || exit 1

rm -rf "$run"
mkdir -p "$run/watch"
: > "$e2e_log"

say "== reproducible build"
# The same sources built from another folder give the same bytes: no time
# stamp and no build path in the program.
bash tests/check_reproducible.sh > "$run/repro.log" 2>&1
record reproducible_build $? "$(tail -3 "$run/repro.log")"
size=$(stat -c %s "$build/quenvar.exe")
say "quenvar.exe: $size bytes"

say "== icon generator"
python3 res/make_icon.py --output "$run/quenvar.ico"
cmp -s "$run/quenvar.ico" res/quenvar.ico
record icon_generator_draws_the_committed_icon $? "res/make_icon.py no longer draws res/quenvar.ico"

say "== x_watch (native)"
g++ -O2 -Wall -Wextra -o "$run/x_watch" tests/e2e/x_watch.cpp -lXfixes -lX11 || exit 1

# --- Xvfb and Wine --------------------------------------------------------
# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
watch_pid=""
cleanup() {
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
  wine_env_stop
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say "== Xvfb and the Wine prefix $build/wineprefix"
wine_env_start "$run" "$build/wineprefix" || exit 1
say "Xvfb on $DISPLAY"

say "== unit tests under Wine (i686)"
if ! ctest --preset win32; then
  status=1
fi
say "== quenvar-cli under Wine"; bash tests/cli/run-wine.sh "$build" | tee -a "$e2e_log"; [ "${PIPESTATUS[0]}" = 0 ] || status=1

"$run/x_watch" "$run/watch" &
watch_pid=$!
for _ in $(seq 50); do [ -e "$run/watch/ready" ] && break; sleep 0.1; done

say "== resources and image"
timeout 300 wine "$build/tests/e2e/res_check.exe" "$(winpath "$build/quenvar.exe")" \
  "$(winpath "$root/res/quenvar.ico")" "$root" "$(winpath "$root")" | tee -a "$e2e_log"
[ "${PIPESTATUS[0]}" = 0 ] || status=1

say "== the program under Wine"
timeout 900 wine "$build/tests/e2e/e2e_driver.exe" "$(winpath "$build/quenvar.exe")" \
  "$(winpath "$run/watch")" | tee -a "$e2e_log"
[ "${PIPESTATUS[0]}" = 0 ] || status=1

say "== the short soak"
bash scripts/soak.sh | tee -a "$e2e_log"
[ "${PIPESTATUS[0]}" = 0 ] || status=1

passed=$(grep -c '^ok - ' "$e2e_log")
failed=$(grep -c '^FAIL - ' "$e2e_log")
[ "$failed" = 0 ] || status=1
[ "$passed" -gt 0 ] || status=1
say "e2e: $passed passed, $failed failed"
exit "$status"
