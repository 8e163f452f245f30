#!/usr/bin/env bash
# Installs whatever is missing (scripts/setup.sh), builds quenvar.exe with
# the win32 preset, and opens its window under Wine. With a display it runs
# there until the window is closed; without one it opens the window in
# Xvfb, saves a screenshot and says where.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset win32
cmake --build --preset win32 --target quenvar

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
  echo "run: opening build/win32/quenvar.exe on $DISPLAY"
  # Code page 936 for the GBK texts; the WINEPREFIX in force (or ~/.wine).
  LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all exec wine build/win32/quenvar.exe
fi

echo "run: no display, opening the window in Xvfb"
bash scripts/screenshot.sh "$root/build/win32/quenvar-window.png"
echo "run: the window as it opened: $root/build/win32/quenvar-window.png"
