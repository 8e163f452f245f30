#!/usr/bin/env bash
# The web edition's tests: builds the page (the wasm preset) and, beside it
# in build/wasm/host-cli, the command-line program whose records the
# inspector must match; then runs the browser tests in Debian's chromium
# with node's own test runner, whose closing lines count them.
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=scripts/require.sh
source scripts/require.sh
require_commands clang node chromium
require_files tests/web/node_modules/playwright-core tests/web/node_modules/axe-core

cmake --preset wasm >/dev/null
cmake --build --preset wasm
cmake -S . -B build/wasm/host-cli -DCMAKE_BUILD_TYPE=Release -DQUENVAR_BUILD_TESTS=OFF >/dev/null
cmake --build build/wasm/host-cli --target quenvar-cli -j "$(nproc)"

size=$(stat -c %s build/wasm/quenvar.wasm)
echo "web: quenvar.wasm is $size bytes"

cd tests/web
QUENVAR_CLI="$PWD/../../build/wasm/host-cli/cli/quenvar-cli" node --test
