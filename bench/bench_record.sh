#!/usr/bin/env bash
# Times quenvar-cli's whole record, every format and every field, on one
# thread, against the record of single and double alone, and the slowest
# lines on their own. A benchmark, not a test: it prints figures and whether
# each goal was met, and exits 1 only when it could not measure.
#
#   bench/bench_record.sh [PROGRAM] [CORPUS_DIR] [EVERY] [RUNS]
#     PROGRAM     the host quenvar-cli      (default build/host/cli/quenvar-cli)
#     CORPUS_DIR  folders of *.txt lines whose last column is a decimal text
#                 (default tests/data, the project's copy of the corpus)
#     EVERY       every EVERY-th line of the corpus (default 10; 1 for all of it)
#     RUNS        timed runs of each contender; the fastest counts (default 3)
#
# Goals: `-t all -j 1` at most 3x `-t single,double -j 1` on the same lines,
# and no line slower than 5 ms. The lines timed alone are the sample's 20
# longest and the 20 with the largest decimal exponents (the slow shapes);
# each is given 20 times to one process, whose time over 20 is the line's.
# bench_library.cpp's record rows time every line of its own sample.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build/host/cli/quenvar-cli}
corpus=${2:-$root/tests/data}
every=${3:-10}
runs=${4:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_record.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
files=$(find "$corpus" -name '*.txt' | sort)
[ -n "$files" ] || { echo "no corpus under $corpus" >&2; exit 1; }
awk -v every="$every" '(NR - 1) % every == 0 { print $NF }' $files > "$work/lines.txt"
echo "input: $(wc -l < "$work/lines.txt") lines (every ${every}th of the corpus), $(wc -c < "$work/lines.txt") bytes"

# best_time INPUT COMMAND...: the fastest of $runs runs, in seconds.
best_time() {
  local input=$1 best="" start end t
  shift
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" < "$input" > /dev/null || [ $? -eq 1 ]
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.6f", us / 1e6 }'
}

all=$(best_time "$work/lines.txt" "$program" -t all -o tsv -j 1)
pair=$(best_time "$work/lines.txt" "$program" -t single,double -o tsv -j 1)
echo "fastest of $runs runs each; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v a="$all" -v p="$pair" -v n="$(wc -l < "$work/lines.txt")" 'BEGIN {
  printf "%-44s %9.3f s  %8.1f us a line\n", "quenvar-cli -t all -o tsv -j 1", a, a / n * 1e6
  printf "%-44s %9.3f s  %8.1f us a line\n", "quenvar-cli -t single,double -o tsv -j 1", p, p / n * 1e6
  printf "whole record: %.1fx the single,double record   goal at most 3x: %s\n", a / p, (a / p <= 3 ? "met" : "MISSED")
}'

# The candidates for the slowest line.
{
  awk '{ print length($0) "\t" $0 }' "$work/lines.txt" | sort -k1,1nr | awk 'NR <= 20' | cut -f2-
  awk '{ e = $0; sub(/^[^eE]*[eE][+]?/, "", e); if (e == $0) e = 0; e = e < 0 ? -e : e; print e "\t" $0 }' \
    "$work/lines.txt" | sort -k1,1nr | awk 'NR <= 20' | cut -f2-
} | awk '!seen[$0]++' > "$work/candidates.txt"
worst=0
worst_line=""
while IFS= read -r line; do
  for _ in $(seq 20); do printf '%s\n' "$line"; done > "$work/one.txt"
  t=$(best_time "$work/one.txt" "$program" -t all -o tsv -j 1)
  ms=$(awk -v t="$t" 'BEGIN { printf "%.3f", t / 20 * 1e3 }')
  if awk -v a="$ms" -v b="$worst" 'BEGIN { exit !(a > b) }'; then worst=$ms; worst_line=$line; fi
done < "$work/candidates.txt"
shown=${worst_line:0:60}
[ "${#worst_line}" -gt 60 ] && shown="$shown..."
awk -v ms="$worst" -v line="$shown" -v n="$(wc -l < "$work/candidates.txt")" 'BEGIN {
  printf "slowest of %d candidate lines: %.3f ms (%s), process start included   goal under 5 ms: %s\n", n, ms, line, (ms < 5 ? "met" : "MISSED")
}'
