#!/usr/bin/env bash
# Opens the real quenvar.exe under Wine in a private Xvfb display, waits for
# its window to be drawn, and saves the window as a PNG:
#   scripts/screenshot.sh              -> docs/screenshot.png
#   scripts/screenshot.sh OUT.png      -> OUT.png
# Builds the program first if it is missing. The display and a fresh Wine
# prefix come from scripts/wine-env.sh and go again on the way out, with
# every process started here.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/win32"
out="${1:-$root/docs/screenshot.png}"
mkdir -p "$(dirname "$out")"

# shellcheck source=scripts/require.sh
source "$root/scripts/require.sh"
require_win32_build_and_wine
require_commands xdotool import

if [ ! -f "$build/quenvar.exe" ]; then
  (cd "$root" && cmake --preset win32 > /dev/null && cmake --build --preset win32 --target quenvar)
fi

# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
work=$(mktemp -d)
trap 'wine_env_stop; rm -rf "$work"' EXIT
# Under `||` the function runs without -e: its clean-up steps may fail harmlessly.
wine_env_start "$work" "$work/prefix" || exit 1

wine "$build/quenvar.exe" > /dev/null 2>&1 &
window=""
for _ in $(seq 150); do
  # The caption carries the version: any version's window will do.
  window=$(xdotool search --name '^Quenvar V[0-9.]+$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
sleep 1.5   # let it paint

eval "$(xdotool getwindowgeometry --shell "$window")"
# -strip and no time chunks: the same window gives the same file.
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
  -define png:exclude-chunks=date,time "$out"
echo "screenshot: ${WIDTH}x${HEIGHT} window saved to $out"
