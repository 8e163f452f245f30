#!/usr/bin/env bash
# Opens the real quenvar.exe under Wine in a private Xvfb display, waits for
# its window to be drawn, and saves the window as a PNG:
#   scripts/screenshot.sh              -> docs/screenshot.png
#   scripts/screenshot.sh OUT.png      -> OUT.png
# Builds the program first if it is missing. Uses the Wine prefix
# build/win32/wineprefix (made here if there is none) and ends every
# process it started.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/win32"
out="${1:-$root/docs/screenshot.png}"
mkdir -p "$(dirname "$out")"

if [ ! -f "$build/quenvar.exe" ]; then
  (cd "$root" && cmake --preset win32 > /dev/null && cmake --build --preset win32 --target quenvar)
fi

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="   # no Mono or Gecko installer prompts
export LC_ALL=zh_CN.UTF-8                    # code page 936 for the GBK texts

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' < "$work/display")"

# A prefix made by this script or by scripts/test-win32.sh carries the stamp.
if [ ! -f "$WINEPREFIX/.quenvar-prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  wineboot -i > "$work/wineboot.log" 2>&1
  # No window manager here: Wine draws the frame itself, with its own fonts
  # for the caption buttons, which Debian keeps outside the prefix.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f > /dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # A caret that does not blink: the same window gives the same picture.
  wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f > /dev/null 2>&1
  touch "$WINEPREFIX/.quenvar-prefix"
fi

wine "$build/quenvar.exe" > /dev/null 2>&1 &
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^Quenvar V0\.98$' 2>/dev/null | head -n 1 || true)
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
