#!/usr/bin/env bash
# Times quenvar-cli's batch job against its two peers and measures its memory
# on a 1 GB input. A benchmark, not a test: it prints figures and whether
# each target was met, and exits 1 only when it could not measure.
#
#   bench/bench_cli.sh [PROGRAM] [CORPUS_DIR] [RUNS]
#     PROGRAM     the host quenvar-cli      (default build/host/cli/quenvar-cli)
#     CORPUS_DIR  folders of *.txt lines whose last column is a decimal text
#                 (default tests/data, the project's copy of the corpus)
#     RUNS        timed runs of each contender; the fastest counts (default 5)
#
# The job: a million decimal lines (the corpus's texts, repeated) to single
# and double patterns, --format tsv, from a file to /dev/null. Targets: at
# most 1.5x the plain C++ loop (bench_cli_loop.cpp: std::from_chars and
# std::to_chars), at least 6x faster than Python's struct line by line
# (bench_cli_struct.py), and a 1 GB input with a resident set under 16 MB.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build/host/cli/quenvar-cli}
corpus=${2:-$root/tests/data}
runs=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_cli.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
files=$(find "$corpus" -name '*.txt' | sort)
[ -n "$files" ] || { echo "no corpus under $corpus" >&2; exit 1; }

# A million lines: every text of the corpus, over and over.
input="$work/million.txt"
awk '{ print $NF }' $files > "$work/texts.txt"
: > "$input"
while [ "$(wc -l < "$input")" -lt 1000000 ]; do cat "$work/texts.txt" >> "$input"; done
head -n 1000000 "$input" > "$work/m" && mv "$work/m" "$input"
echo "input: $(wc -l < "$input") lines, $(wc -c < "$input") bytes, from $(echo "$files" | wc -l) corpus files"

c++ -O2 -std=c++17 -o "$work/loop" "$root/bench/bench_cli_loop.cpp"
# The library's reading alone, from the program's own build.
build=$(cd "$(dirname "$program")/.." && pwd)
c++ -O2 -std=c++17 -I"$root/inspect" -o "$work/read" "$root/bench/bench_cli_read.cpp" \
  "$build/inspect/libquenvar_inspect.a" "$build/libquenvar_convert.a"

# best_time COMMAND...: the fastest of $runs runs, in seconds, input from the file.
best_time() {
  local best="" start end t
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" < "$input" > /dev/null
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }'
}

# The program's own threads (--jobs, by default the processors up to 8)
# against the single-threaded peers, and on one thread as they are.
ours=$(best_time "$program" --format tsv --fields pattern)
single=$(best_time "$program" --format tsv --fields pattern --jobs 1)
loop=$(best_time "$work/loop")
python=$(best_time python3 "$root/bench/bench_cli_struct.py")
read_only=$("$work/read" "$input" | cut -d' ' -f1)

echo "fastest of $runs runs each; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v o="$ours" -v s="$single" -v l="$loop" -v p="$python" -v r="$read_only" 'BEGIN {
  printf "%-48s %7.3f s\n", "quenvar-cli --format tsv --fields pattern", o
  printf "%-48s %7.3f s\n", "quenvar-cli --format tsv --fields pattern -j 1", s
  printf "%-48s %7.3f s\n", "C++ loop (from_chars, to_chars)", l
  printf "%-48s %7.3f s\n", "Python struct, line by line", p
  printf "%-48s %7.3f s  (%.2fx the C++ loop)\n", "the library reading both formats, no I/O", r, r / l
  printf "against the C++ loop:  %.2fx, on one thread %.2fx   target at most 1.5x: %s (one thread: %s)\n", o / l, s / l, (o / l <= 1.5 ? "met" : "MISSED"), (s / l <= 1.5 ? "met" : "missed")
  printf "against Python struct: %.1fx faster, on one thread %.1fx   target at least 6x: %s (one thread: %s)\n", p / o, p / s, (p / o >= 6 ? "met" : "MISSED"), (p / s >= 6 ? "met" : "missed")
}'

# Memory: a 1 GB input through a pipe, the same job.
lines=$(wc -l < "$input")
size=$(wc -c < "$input")
copies=$(( (1073741824 + size - 1) / size ))
echo "1 GB input: $copies copies of the million lines ($((copies * size)) bytes) through a pipe, --format tsv --fields pattern"
rss=$( { for _ in $(seq "$copies"); do cat "$input"; done |
         /usr/bin/time -f "%M" "$program" --format tsv --fields pattern > /dev/null || true; } 2>&1 | tail -1)
awk -v k="$rss" 'BEGIN { printf "maximum resident set %d kB (%.1f MB)   target under 16 MB: %s\n", k, k / 1024, (k < 16384 ? "met" : "MISSED") }'
echo "records expected: $((copies * lines))"
# Every field (exact values, shortest texts, errors) takes the big-number
# paths: their resident set on the million lines.
rss=$( { /usr/bin/time -f '%M' "$program" --format tsv < "$input" > /dev/null || true; } 2>&1 | tail -1)
awk -v k="$rss" 'BEGIN { printf "all fields, the million lines: maximum resident set %d kB (%.1f MB)\n", k, k / 1024 }'
