#!/usr/bin/env bash
# Installs what building and testing Quenvar needs on a Debian or Ubuntu machine.
# Safe to run again: it only installs what is missing. Runs as root or through sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

host_pkgs=(cmake g++ make ninja-build libgtest-dev googletest libbenchmark-dev clang libclang-rt-dev)
win_pkgs=(g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xdotool x11-utils imagemagick fonts-wine libx11-dev libxfixes-dev python3
          fonts-wqy-microhei locales)
# The inspection library's exact reference (tests only), the command line's
# options parser, the benchmark's peers (never linked into a product; the
# i386 ones for the -m32 benchmark), and the web edition's compiler and browser.
lib_pkgs=(libmpfr-dev libcli11-dev libfast-float-dev libdouble-conversion-dev g++-multilib libdouble-conversion-dev:i386)
web_pkgs=(lld wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 chromium nodejs)
# The release: the man page's writer, the .deb's tools, the zip's, and the
# shells whose completion the install tests load.
release_pkgs=(help2man dpkg-dev zip unzip xz-utils man-db pkg-config bash-completion zsh file)

missing=()
for p in "${host_pkgs[@]}" "${win_pkgs[@]}" "${lib_pkgs[@]}" "${web_pkgs[@]}" "${release_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine shows the GBK texts only under a Chinese code page.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  $SUDO localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
# The web edition's browser tests: npm (Debian ships it apart from nodejs),
# then playwright-core for the system chromium (no browser of its own).
command -v npm >/dev/null || { $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends npm; }
[ -d "$(dirname "$0")/../tests/web/node_modules/playwright-core" ] || (cd "$(dirname "$0")/../tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
echo "setup: done"
