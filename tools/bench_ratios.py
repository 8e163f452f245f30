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

# The inspection library (quenvar_bench_inspect): (ours, the other's, the
# largest ratio, how it is said). The shortest texts may take three times
# std::to_chars; reading a 17-digit text twice the window's reader. The
# "-digits" rows leave out writing the text, to show what that costs; the
# "-reused" row reads into one result whose storage it keeps.
INSPECT_TARGETS = [
    ("shortest/binary32/ShortestValue", "shortest/binary32/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary32/ShortestValue-digits", "shortest/binary32/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary64/ShortestValue", "shortest/binary64/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary64/ShortestValue-digits", "shortest/binary64/to_chars", 3.0, "within 3x of to_chars"),
    ("read/digits17/ReadNumber", "read/digits17/ParseDecimalReal", 2.0, "within 2x of ParseDecimalReal"),
    ("read/digits17/ReadNumber-reused", "read/digits17/ParseDecimalReal", 2.0, "within 2x of ParseDecimalReal"),
]
# (benchmark, the most nanoseconds per item, how it is said)
INSPECT_LIMITS = [
    ("exact/binary64-min-subnormal/ExactValue", 20e3, "under 20 us"),
    ("exact/binary128-min-subnormal/ExactValue", 10e6, "under 10 ms"),
]


def inspect_section(ips):
    """Prints the inspection library's rows; returns how many targets it missed."""
    names = [t[0] for t in INSPECT_TARGETS] + [t[0] for t in INSPECT_LIMITS]
    if not any(name in ips for name in names):
        return 0
    missed = 0
    print()
    print(f"{'inspection library':40} {'other / limit':32} {'ns/ours':>10} {'ns/other':>10} {'ratio':>6}  target")
    for ours, other, limit, wording in INSPECT_TARGETS:
        if ours not in ips or other not in ips:
            print(f"{ours:40} {other:32} (not in this run)")
            continue
        ratio = ips[other] / ips[ours]
        missed += ratio > limit
        print(f"{ours:40} {other:32} {1e9 / ips[ours]:10.1f} {1e9 / ips[other]:10.1f} {ratio:6.2f}  "
              f"{wording}: {'met' if ratio <= limit else 'MISSED'}")
    for ours, limit_ns, wording in INSPECT_LIMITS:
        if ours not in ips:
            print(f"{ours:40} (not in this run)")
            continue
        ns = 1e9 / ips[ours]
        missed += ns >= limit_ns
        print(f"{ours:40} {'':32} {ns:10.1f} {limit_ns:10.0f} {'':6}  {wording}: {'met' if ns < limit_ns else 'MISSED'}")
    return missed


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
    missed += inspect_section(ips)
    return 1 if strict and missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
