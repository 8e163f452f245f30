#!/usr/bin/env bash
# Makes the pictures of the page: the README's web/screenshot.png (the whole
# page), and the inspector alone at a desktop's width and at a phone's,
# docs/inspector-1280.png and docs/inspector-390.png; the page built afresh,
# served on 127.0.0.1 and photographed by Debian's chromium.
#
#   scripts/screenshot-web.sh [address-hash]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require.sh
source scripts/require.sh
require_commands clang node chromium
require_files tests/web/node_modules/playwright-core
hash=${1:-v=1.00000005960464477550&t=single,double&lang=en}

cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
node tests/web/screenshot.mjs "$hash" web/screenshot.png
node tests/web/screenshot.mjs "$hash" docs/inspector-1280.png 1280 'section[aria-labelledby="inspector-heading"]'
node tests/web/screenshot.mjs "$hash" docs/inspector-390.png 390 'section[aria-labelledby="inspector-heading"]'
echo "screenshots: web/screenshot.png docs/inspector-1280.png docs/inspector-390.png"
