# Sourced, not run: a private Xvfb display and a fresh Wine prefix for the
# scripts that run Windows programs under Wine (test-win32.sh, soak.sh,
# screenshot.sh).
#
#   wine_env_start RUN_DIR PREFIX   exports WINEPREFIX, WINEDEBUG,
#                                   WINEDLLOVERRIDES, LC_ALL and DISPLAY,
#                                   starts Xvfb and makes the prefix anew;
#                                   logs go into RUN_DIR. Non-zero on failure,
#                                   with the reason on stderr.
#   wine_env_stop                   ends the prefix's wineserver and Xvfb, if
#                                   wine_env_start made them.
#   winpath PATH                    prints the Z:\... form of a Unix path, as
#                                   Wine maps the root: /a/b -> Z:\a\b
#
# Xvfb picks a free display itself, so runs side by side never share one.

wine_env_xvfb_pid=""
wine_env_prefix=""

wine_env_start() {
  local run="$1"
  export WINEPREFIX="$2"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml="   # no Mono or Gecko installer prompts
  export LC_ALL=zh_CN.UTF-8                    # makes code page 936 Wine's 8-bit code page
  mkdir -p "$run"

  # Xvfb tells the display it took on file descriptor 3.
  rm -f "$run/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$run/display" 2> "$run/xvfb.log" &
  wine_env_xvfb_pid=$!
  local _
  for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
  if [ ! -s "$run/display" ]; then
    echo "Xvfb did not start: $(cat "$run/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' < "$run/display")"

  wine_env_prefix="$WINEPREFIX"
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX"
  if ! wineboot -i > "$run/wineboot.log" 2>&1; then
    echo "wineboot failed: $run/wineboot.log" >&2
    return 1
  fi
  # Wine draws the window frame itself (there is no window manager), with its
  # own fonts for the caption buttons, which Debian keeps outside the prefix.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f > /dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  # A caret that does not blink: the same window gives the same screenshot.
  wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f > /dev/null 2>&1
  return 0
}

wine_env_stop() {
  if [ -n "$wine_env_prefix" ]; then
    WINEPREFIX="$wine_env_prefix" wineserver -k 2>/dev/null
    wine_env_prefix=""
  fi
  if [ -n "$wine_env_xvfb_pid" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null
    wait "$wine_env_xvfb_pid" 2>/dev/null
    wine_env_xvfb_pid=""
  fi
  return 0
}

winpath() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }
