#!/usr/bin/env bash
# A long campaign: every target, one after another, for a total number of
# executions spread over parallel jobs.
#
#   fuzz/long_run.sh [build-dir] [executions] [jobs] [log-dir]
#   defaults: build/fuzz 100000000 6 <build-dir>/long
#
# Builds like fuzz/run.sh (a build dir that run.sh configured is reused),
# starts each target from a scratch copy of its seed corpus, runs `jobs`
# processes of executions/jobs runs each, and prints per target the sum of
# the jobs' executions, the wall time and the findings. Each job's log is
# <log-dir>/<target>/fuzz-<n>.log, a finding's input <log-dir>/<target>/crash-...
# Exits non-zero when any target had a finding.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build/fuzz}"
executions="${2:-100000000}"
jobs="${3:-6}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
logs="${4:-$build/long}"
case "$logs" in /*) ;; *) logs="$root/$logs" ;; esac

# shellcheck source=fuzz/common.sh
source "$root/fuzz/common.sh"
# FUZZ_TARGETS="fuzz_form ..." runs only those of the list.
if [ -n "${FUZZ_TARGETS:-}" ]; then
  for t in $FUZZ_TARGETS; do
    [ -n "${max_len[$t]:-}" ] || { echo "fuzz: no target $t in fuzz/targets.txt" >&2; exit 2; }
  done
  read -r -a targets <<< "$FUZZ_TARGETS"
fi
fuzz_build "$build" "$jobs" || exit 1

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
per_job=$(((executions + jobs - 1) / jobs))
failed=0
for t in "${targets[@]}"; do
  rm -rf "${logs:?}/$t"
  mkdir -p "$logs/$t" "$scratch/$t"
  cp "$root/fuzz/corpus/$t/"* "$scratch/$t/"
  start=$(date +%s)
  # -jobs writes each job's output to fuzz-<n>.log in the current directory.
  (cd "$logs/$t" && "$build/$t" "$scratch/$t" -jobs="$jobs" -workers="$jobs" -runs="$per_job" \
      -max_len="${max_len[$t]}" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$logs/$t/" >"$logs/$t/master.log" 2>&1)
  status=$?
  seconds=$(($(date +%s) - start))
  total=$(cat "$logs/$t"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  findings=$(cat "$logs/$t"/fuzz-*.log | grep -c -E '^==== FINDING|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error')
  finished=$(grep -l -E '^Done [0-9]+ runs' "$logs/$t"/fuzz-*.log | wc -l)
  echo "$t: $total executions in $seconds s, $jobs jobs ($finished finished), $findings findings, exit status $status"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || [ "$finished" -ne "$jobs" ]; then
    failed=$((failed + 1))
    ls "$logs/$t" | grep -E '^(crash|leak|timeout|oom)-' || true
  fi
done
[ "$failed" -eq 0 ]
