#!/usr/bin/env bash
# Builds the web edition (the wasm preset) and serves the page on 127.0.0.1,
# printing its address. Ctrl+C stops it.
#
#   scripts/serve-web.sh [port]        default 8011
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8011}

cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
echo "Quenvar's page: http://127.0.0.1:${port}/"
echo "  e.g. http://127.0.0.1:${port}/#v=0.1&t=all"
exec python3 -m http.server --bind 127.0.0.1 --directory build/wasm/site "$port"
