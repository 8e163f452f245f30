#!/usr/bin/env bash
# Builds the three packages of a release, and their SHA256SUMS, into
# build/release (or the folder given):
#   quenvar_<version>_<arch>.deb   quenvar-cli with its man page and bash and
#                                  zsh completion, the page, the library
#                                  (headers, static libraries, CMake package,
#                                  pkg-config file), README and LICENSE;
#   quenvar-<version>-win32.zip    quenvar.exe and quenvar-cli.exe, README,
#                                  LICENSE;
#   quenvar-web-<version>.tar.gz   the page, to open or to serve as it is.
# Every run builds from clean trees of its own ("<out>.trees": wasm, host,
# win32) and CPack packs them (cmake/packaging.cmake). SOURCE_DATE_EPOCH is
# the last commit's time unless set, so the same commit gives the same bytes.
# Installs nothing (scripts/setup.sh does).
#
#   scripts/release.sh [out-dir]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/require.sh
source scripts/require.sh
require_commands cmake cpack git help2man dpkg-deb dpkg-shlibdeps clang i686-w64-mingw32-g++ python3 sha256sum

out=${1:-build/release}
mkdir -p "$out"
out=$(cd "$out" && pwd)
trees="$out.trees"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# The zip's times are local times, and the archivers' orders and texts follow
# the locale: one of each for every run.
export TZ=UTC LC_ALL=C
umask 022
jobs=6

rm -rf "$trees"
rm -f "$out"/quenvar_*.deb "$out"/quenvar-*-win32.zip "$out"/quenvar-web-*.tar.gz "$out"/SHA256SUMS

echo "== wasm: the page"
cmake --preset wasm -B "$trees/wasm" > /dev/null
cmake --build "$trees/wasm" -j "$jobs" > /dev/null

echo "== host: quenvar-cli, its man page, the library"
cmake --preset host -B "$trees/host" -DQUENVAR_BUILD_TESTS=OFF -DQUENVAR_BUILD_TOOLS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DQUENVAR_WEB_BUILD_DIR="$trees/wasm" > /dev/null
cmake --build "$trees/host" -j "$jobs" > /dev/null

echo "== win32: quenvar.exe and quenvar-cli.exe"
cmake --preset win32 -B "$trees/win32" -DQUENVAR_BUILD_TESTS=OFF > /dev/null
cmake --build "$trees/win32" -j "$jobs" > /dev/null

echo "== packages"
for tree in host win32; do
  (cd "$trees/$tree" && cpack -B "$trees/$tree/packages" > cpack.log) || {
    cat "$trees/$tree/cpack.log" >&2
    exit 1
  }
  cp "$trees/$tree"/packages/quenvar* "$out"/
done
# CPack's archive generators take the staging folder in the order the file
# system lists it; the zip and the tar.gz are packed again from their own
# contents in name order, with the same times, owners and modes.
repack() {  # repack ARCHIVE
  local archive=$1 unpacked
  unpacked=$(mktemp -d "$trees/repack.XXXXXX")
  case $archive in
    *.zip) unzip -q "$archive" -d "$unpacked" ;;
    *.tar.gz) tar -xzf "$archive" -C "$unpacked" ;;
  esac
  chmod -R u=rwX,go=rX "$unpacked"
  find "$unpacked" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm "$archive"
  case $archive in
    *.zip) (cd "$unpacked" && find . -type f -printf '%P\n' | sort | zip -q -X -9 -@ "$archive") ;;
    *.tar.gz)
      tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        -C "$unpacked" -cf - "$(ls -A "$unpacked")" | gzip -9n > "$archive"
      ;;
  esac
  rm -rf "$unpacked"
}
repack "$out"/quenvar-*-win32.zip
repack "$out"/quenvar-web-*.tar.gz

cd "$out"
sha256sum quenvar_*.deb quenvar-*-win32.zip quenvar-web-*.tar.gz > SHA256SUMS
for f in quenvar_*.deb quenvar-*-win32.zip quenvar-web-*.tar.gz; do
  echo "$f: $(stat -c %s "$f") bytes"
done
cat SHA256SUMS
