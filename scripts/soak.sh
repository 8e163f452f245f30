#!/usr/bin/env bash
# The soak of the real window: quenvar.exe under Wine in a private Xvfb
# display and Wine prefix, driven by soak.exe (tests/e2e/soak.cpp) with a
# seeded stream of random user events, each checked as it happens.
#
#   scripts/soak.sh [EVENTS [SEED]]      5000 events, seed 1 unless told
#
# Installs nothing (scripts/setup.sh does; a missing tool stops it at once).
# Builds the win32 preset first (build/win32). QUENVAR_SOAK_BUILD=DIR takes
# another build tree of these sources instead (configured with
# `cmake --preset win32 -B DIR`); QUENVAR_SOAK_RUN=DIR puts the prefix and
# the logs elsewhere than DIR/soak-run, so that two soaks can run at once.
# The last line reads "N passed, N failed"; the exit code is non-zero on any
# failure. Its own Xvfb, prefix and processes are ended and removed on the
# way out.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
events="${1:-5000}"
seed="${2:-1}"
case "$events$seed" in
  *[!0-9]*) echo "usage: scripts/soak.sh [EVENTS [SEED]]" >&2; exit 2 ;;
esac
# Folders may be named from where the script is called; Wine needs whole paths.
[ -n "${QUENVAR_SOAK_BUILD:-}" ] && QUENVAR_SOAK_BUILD=$(realpath -m "$QUENVAR_SOAK_BUILD")
[ -n "${QUENVAR_SOAK_RUN:-}" ] && QUENVAR_SOAK_RUN=$(realpath -m "$QUENVAR_SOAK_RUN")
cd "$root"

# shellcheck source=scripts/require.sh
source "$root/scripts/require.sh"
require_win32_build_and_wine
if [ -n "${QUENVAR_SOAK_BUILD:-}" ]; then
  build="$QUENVAR_SOAK_BUILD"
  cmake --build "$build" --target quenvar quenvar_soak > /dev/null || exit 1
else
  build="$root/build/win32"
  { cmake --preset win32 && cmake --build --preset win32 --target quenvar quenvar_soak; } > /dev/null || exit 1
fi
run="${QUENVAR_SOAK_RUN:-$build/soak-run}"
log="$run/soak.log"

# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
# The prefix (over a gigabyte) goes with the run; the logs stay.
trap 'wine_env_stop; rm -rf "$run/prefix"' EXIT
trap 'exit 130' INT TERM

rm -rf "$run"
mkdir -p "$run"
wine_env_start "$run" "$run/prefix" || exit 1
# No window manager runs on the private display, and Wine waits two seconds
# for one each time it hides a window it leaves to the manager (the About
# message): unmanaged windows take that wait away.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1

echo "soak: $events events, seed $seed, display $DISPLAY, log $log"
# A hang is caught inside within seconds; this bound only stops a runaway.
timeout $((600 + events / 20)) wine "$build/tests/e2e/soak.exe" "$(winpath "$build/quenvar.exe")" \
  "$events" "$seed" | tee "$log"
code=${PIPESTATUS[0]}

passed=$(grep -c '^ok - ' "$log")
failed=$(grep -c '^FAIL - ' "$log")
if [ "$code" != 0 ] && [ "$failed" = 0 ]; then
  # Ended without saying why: a crash of the soak itself or the time bound.
  echo "FAIL - soak_ended (exit code $code)" | tee -a "$log"
  failed=1
fi
echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$passed" -gt 0 ]
