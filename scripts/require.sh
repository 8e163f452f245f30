# Sourced, not run: the check every entry point but the two that install
# (scripts/test.sh and scripts/run.sh) makes before it starts. Installing is
# scripts/setup.sh's job alone; a script that finds something missing stops
# at once and names that command, instead of failing half-way through.
#
#   require_commands NAME...   each NAME must be a command on PATH
#   require_files PATH...      each PATH must exist (headers, sources, runtimes)
#   require_zh_locale          the zh_CN.UTF-8 locale, under which Wine's
#                              8-bit code page is 936
#
# Example: `require_commands wine Xvfb` in a machine without Xvfb prints
#   soak.sh: missing Xvfb (bash scripts/setup.sh installs everything)
# on stderr and exits with status 1.

require_fail() {  # require_fail WHAT...
  echo "$(basename "$0"): missing $* (bash scripts/setup.sh installs everything)" >&2
  exit 1
}

require_commands() {
  local missing=() name
  for name in "$@"; do
    command -v "$name" > /dev/null 2>&1 || missing+=("$name")
  done
  [ "${#missing[@]}" -eq 0 ] || require_fail "${missing[*]}"
}

require_files() {
  local missing=() path
  for path in "$@"; do
    [ -e "$path" ] || missing+=("$path")
  done
  [ "${#missing[@]}" -eq 0 ] || require_fail "${missing[*]}"
}

require_zh_locale() {
  locale -a 2> /dev/null | grep -qix 'zh_CN.utf8' || require_fail "the zh_CN.UTF-8 locale"
}

# What every script that cross-builds quenvar.exe and runs it under Wine needs.
require_win32_build_and_wine() {
  require_commands cmake i686-w64-mingw32-g++ i686-w64-mingw32-windres i686-w64-mingw32-dlltool \
    wine wineserver wineboot Xvfb
  require_zh_locale
}
