#!/usr/bin/env bash
# The engine and the form call nothing outside themselves but a few memory
# primitives: no heap, no locale, no stdio, no platform. This lists every
# symbol the two libraries need from elsewhere and fails on any other.
set -euo pipefail
nm_tool=${NM:-nm}
allowed='^_*(memcpy|memmove|memset|strlen|__stack_chk_fail|__stack_chk_guard|__stack_chk_fail_local|_GLOBAL_OFFSET_TABLE_)$'
defined=$("$nm_tool" --defined-only -j "$@" 2>/dev/null | sort -u)
needed=$("$nm_tool" -u -j "$@" | grep -v ':$' | sort -u)
bad=$(comm -23 <(echo "$needed") <(echo "$defined") | grep -vE "$allowed" || true)
if [ -n "$bad" ]; then
  echo "engine/form need symbols they must not use:"
  echo "$bad"
  exit 1
fi
echo "engine/form symbols: only $(comm -23 <(echo "$needed") <(echo "$defined") | tr '\n' ' ')"
