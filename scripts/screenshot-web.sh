#!/usr/bin/env bash
# Makes the README's picture of the page, web/screenshot.png: the page
# built afresh, served on 127.0.0.1 and photographed by Debian's chromium.
#
#   scripts/screenshot-web.sh [address-hash] [out.png]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require.sh
source scripts/require.sh
require_commands clang node chromium
require_files tests/web/node_modules/playwright-core
hash=${1:-v=1.00000005960464477550&t=single,double&lang=en}
out=${2:-web/screenshot.png}

cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
node tests/web/screenshot.mjs "$hash" "$out"
echo "screenshot: $out"
