#!/usr/bin/env bash
# quenvar-cli's memory on the longest lines it reads, and the cost of
# rejected lines. A benchmark, not a test: it prints figures and whether each
# target was met, and exits 1 only when it could not measure.
#
#   bench/bench_cli_memory.sh [PROGRAM] [JOBS]
#     PROGRAM  quenvar-cli, or quenvar-cli.exe, run through wine
#              (default build/host/cli/quenvar-cli)
#     JOBS     the --jobs of the long-line runs (default 16)
#
# Long lines: 24 lines of 16 MiB (the longest read whole), once of decimal
# digits and once of rubbish bytes (every byte but LF), through a pipe under
# /usr/bin/time: the maximum resident set, target at most 64 MB; the records
# with JOBS threads and with one must be the very same bytes. Under wine the
# set includes wine's own, which a run of one short line shows.
# Rejected lines: five million lines of "abc" into a file, their messages to
# another, against five million good ones, and with --quiet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build/host/cli/quenvar-cli}
jobs=${2:-16}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_cli_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
[ -f "$program" ] || { echo "no program at $program" >&2; exit 1; }
run=("$program")
case "$program" in *.exe) run=(wine "$program") ;; esac

# lines KIND: the 24 long lines, on standard output.
lines() {
  python3 - "$1" <<'PY'
import random, sys
random.seed(16)
size = 16 << 20
noise = random.randbytes(size)
if sys.argv[1] == "digits":
    line = b"1" + noise[1:].translate(bytes(48 + b % 10 for b in range(256)))  # no leading zero
else:
    line = noise.replace(b"\n", b"x")
out = sys.stdout.buffer
for _ in range(24):
    out.write(line + b"\n")
PY
}

status=0
baseline=$( { /usr/bin/time -f "%M" "${run[@]}" -q -j "$jobs" -o tsv -F pattern <<< "1" > /dev/null; } 2>&1 | tail -1)
echo "one short line, -j $jobs: maximum resident set $baseline kB (the program's floor, and wine's own under wine)"
for kind in digits rubbish; do
  lines "$kind" > "$work/$kind.txt"
  for j in "$jobs" 1; do
    rss=$( { /usr/bin/time -f "%M" "${run[@]}" -q -j "$j" -o tsv < "$work/$kind.txt" > "$work/out-$j.tsv" || true; } 2>&1 | tail -1)
    awk -v k="$rss" -v kind="$kind" -v j="$j" 'BEGIN {
      printf "24 lines of 16 MiB, %s, -j %d, -o tsv: maximum resident set %d kB (%.1f MB)   target at most 64 MB: %s\n",
             kind, j, k, k * 1024 / 1e6, (k * 1024 <= 64e6 ? "met" : "MISSED") }'
  done
  if cmp -s "$work/out-$jobs.tsv" "$work/out-1.tsv" && [ "$(wc -l < "$work/out-1.tsv")" = 25 ]; then
    echo "  records: the same bytes on $jobs threads and on one ($(wc -c < "$work/out-1.tsv") bytes)"
  else
    echo "  records: DIFFER between $jobs threads and one"; status=1
  fi
  rm -f "$work/$kind.txt" "$work"/out-*.tsv
done

awk 'BEGIN { for (i = 0; i < 5000000; ++i) print "abc" }' > "$work/rejected.txt"
awk 'BEGIN { for (i = 0; i < 5000000; ++i) print "0.5" }' > "$work/good.txt"
# timed INPUT ARGS...: seconds of one run, records to a file, messages to another.
timed() {
  local input=$1 start end
  shift
  start=$(date +%s%N)
  "${run[@]}" "$@" < "$input" > "$work/records" 2> "$work/messages" || true
  end=$(date +%s%N)
  awk -v ns="$((end - start))" 'BEGIN { printf "%.2f", ns / 1e9 }'
}
echo "five million lines, -o tsv -F pattern, records to a file, messages to another:"
echo "  good:              $(timed "$work/good.txt" -o tsv -F pattern) s"
echo "  rejected:          $(timed "$work/rejected.txt" -o tsv -F pattern) s ($(wc -l < "$work/messages") messages)"
echo "  rejected, --quiet: $(timed "$work/rejected.txt" -o tsv -F pattern --quiet) s ($(wc -l < "$work/messages") messages)"
exit "$status"
