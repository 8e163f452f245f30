#!/usr/bin/env python3
"""Turns quenvar_bench's JSON output into the time ratios the README quotes.

    quenvar_bench --benchmark_format=json --benchmark_repetitions=20 \
        --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true > bench.json
    python3 tools/bench_ratios.py bench.json        (or read from stdin)

A ratio is our time per item divided by the other's: below 1 we are faster.
Each benchmark counts with its fastest repetition: on a shared machine other
work only ever adds time, so the best run is the one closest to the code's
own cost. --median uses the median repetition instead; --strict exits 1 when
a target is missed.
"""
import json
import statistics
import sys

# (our benchmark, the other's, the largest ratio we aim for, how it is said)
TARGETS = [
    ("parse/typed/ParseDecimalReal", "parse/typed/strtod", 1.0, "faster than strtod"),
    ("parse/typed/ParseDecimalReal", "parse/typed/from_chars", 1.5, "within 1.5x of from_chars"),
    ("parse/digits17/ParseDecimalReal", "parse/digits17/strtod", 1.0, "faster than strtod"),
    ("parse/digits17/ParseDecimalReal", "parse/digits17/from_chars", 1.5, "within 1.5x of from_chars"),
    ("format/user/FormatFixed6", "format/user/snprintf", 0.5, "at most half of snprintf"),
    ("format/uniform/FormatFixed6", "format/uniform/snprintf", 0.5, "at most half of snprintf"),
]


def repetitions(report):
    """Items per second of every repetition, by benchmark."""
    runs = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "aggregate":
            runs.setdefault(b.get("run_name", b["name"]), []).append(b["items_per_second"])
    return runs


def main(argv):
    options = [a for a in argv[1:] if a.startswith("--")]
    paths = [a for a in argv[1:] if not a.startswith("--")]
    strict = "--strict" in options
    pick = statistics.median if "--median" in options else max
    report = json.load(open(paths[0]) if paths else sys.stdin)
    runs = repetitions(report)
    ips = {name: pick(values) for name, values in runs.items()}
    print(f"{'median' if pick is not max else 'fastest'} of {max(map(len, runs.values()))} repetitions each")
    missed = 0
    print(f"{'ours':34} {'other':28} {'ns/ours':>8} {'ns/other':>9} {'ratio':>6}  target")
    for ours, other, limit, wording in TARGETS:
        if ours not in ips or other not in ips:
            print(f"{ours:34} {other:28} (not in this run)")
            continue
        ratio = ips[other] / ips[ours]
        ok = ratio < limit if limit == 1.0 else ratio <= limit
        missed += not ok
        print(f"{ours:34} {other:28} {1e9 / ips[ours]:8.1f} {1e9 / ips[other]:9.1f} {ratio:6.2f}  "
              f"{wording}: {'met' if ok else 'MISSED'}")
    return 1 if strict and missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
