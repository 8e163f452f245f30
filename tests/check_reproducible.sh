#!/usr/bin/env bash
# Two clean builds of quenvar.exe from two different source folders (and so
# two different build folders) must give the same bytes: no time stamp and no
# build path may reach the file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/quenvar-repro.XXXXXX)
trap 'rm -rf "$work"' EXIT

build_copy() {
  local dir=$1
  mkdir -p "$dir"
  # The tracked and the new, not ignored files: what a clone would hold.
  (cd "$top" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$top" && xargs -0 cp --parents -t "$dir" 2>/dev/null || true)
  cmake --preset win32 -S "$dir" -DQUENVAR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir/build/win32" --target quenvar -j4 >/dev/null
}

build_copy "$work/first"
build_copy "$work/second-folder"
a="$work/first/build/win32/quenvar.exe"
b="$work/second-folder/build/win32/quenvar.exe"
if cmp -s "$a" "$b"; then
  echo "reproducible: two builds give the same $(stat -c %s "$a") bytes ($(sha256sum "$a" | cut -c1-16))"
else
  echo "FAIL: the two builds differ:"
  cmp -l "$a" "$b" | head -5
  exit 1
fi
