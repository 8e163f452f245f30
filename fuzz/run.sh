#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, any report fatal) and runs each for a while.
#
#   fuzz/run.sh [build-dir] [seconds]     defaults: build/fuzz 60
#
# The targets run side by side, one process each (a core each). Each starts
# from a scratch copy of its seed corpus, so the committed corpus is never
# written. A finding (a failed check, a sanitizer report, a crash, a hang or
# running out of memory) fails the target; the input is kept as
# <build-dir>/findings/<target>-crash-... and the log as <build-dir>/logs/<target>.log.
# The last line is "N passed, N failed"; the exit status is non-zero when a
# target failed or the build did.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build/fuzz}"
seconds="${2:-60}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# shellcheck source=fuzz/common.sh
source "$root/fuzz/common.sh"
if ! fuzz_build "$build" 6; then
  echo "0 passed, ${#targets[@]} failed"
  exit 1
fi

mkdir -p "$build/logs" "$build/findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

declare -A pid
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  cp "$root/fuzz/corpus/$t/"* "$scratch/$t/"
  "$build/$t" "$scratch/$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=30 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
      >"$build/logs/$t.log" 2>&1 &
  pid[$t]=$!
done

passed=0
failed=0
for t in "${targets[@]}"; do
  if wait "${pid[$t]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")"
    echo "$t: passed, ${runs:-?} executions in ${seconds} s"
    passed=$((passed + 1))
  else
    echo "$t: FAILED (log: $build/logs/$t.log)"
    grep -A12 -E '^==== FINDING|ERROR: (libFuzzer|AddressSanitizer)|runtime error' "$build/logs/$t.log" | head -40
    grep -E 'Test unit written to' "$build/logs/$t.log"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
