#!/usr/bin/env python3
"""Prints the table of quenvar_bench's times and says whether the engine keeps up.

    quenvar_bench --corpus tests/data > host.tsv
    python3 tools/bench_ratios.py host.tsv [i686.tsv ...]

Each input is quenvar_bench's or quenvar_bench_library's tab-separated output:
one line per timed slot (label, task, set, contender, round, ns_per_item). For every build (label),
task (read, write) and set, the table shows each contender's median and
minimum time per item over the rounds, and its ratio to the engine (the
engine's median over the contender's: below 1 the engine is faster).

The verdict compares the engine with the fastest peer of the row (the one
with the lowest median). The noise is measured on the rounds themselves: in
every round the two ran a few milliseconds apart, so the round's ratio
engine / peer cancels the machine's slow spells; the verdict takes the median
of these paired ratios, and the noise is the half-width of its distribution-
free 95% confidence interval (order statistics k and n-1-k of the sorted
ratios, k = floor((n - 1.96 sqrt(n)) / 2)). A row is behind when the median
paired ratio exceeds 1 by more than that noise, that is when even the low end
of the interval is above 1.

A .json input is quenvar_bench_inspect's or quenvar_bench_arith's Google
Benchmark output (the inspection library's speed, its arithmetic's): its rows
compare the fastest repetition of each benchmark with a peer's, or with a
fixed limit. The exit status is 1 when any row of either kind is behind or
misses its target.
"""
import csv
import json
import math
import statistics
import sys

# The contender every other of a task is compared with: the window's engine
# (quenvar_bench), or the inspection library (quenvar_bench_library, whose
# "2x ..."/"3x ..." contenders are its own times multiplied by the goal, and
# "5 ms" the goal itself).
ENGINE = {"read": "ParseDecimalReal", "write": "FormatFixed6",
          "read-binary64": "ReadValue", "read-binary32": "ReadValue", "read-binary64-directed": "ReadValue",
          "read-binary32-directed": "ReadValue", "read-x87": "ReadNumber", "read-binary128": "ReadNumber",
          "shortest": "ShortestValue", "record": "-t all", "record-line": "-t all"}
UNIT = {"write": "value", "shortest": "value", "record": "line", "record-line": "line"}
# Tables, and the rows and columns in each, in this order; anything else
# after them, by name.
TASKS = ["read", "write", "read-binary64", "read-binary32", "read-binary64-directed", "read-binary32-directed",
         "read-x87", "read-binary128", "shortest", "record", "record-line"]
ORDER = ["typed", "digits17", "shortest", "corpus", "midpoint_e30", "midpoint_any",
         "single_bits", "user", "large", "digits17-nearest-away", "digits17-toward-zero", "digits17-up",
         "digits17-down", "digits21-e4900", "digits36-e4900", "binary32", "binary64", "x87", "binary128",
         "binary16", "bfloat16", "ParseDecimalReal", "FormatFixed6", "fast_float", "from_chars",
         "to_chars", "double-conversion", "strtod", "snprintf"]


# The inspection library (quenvar_bench_inspect): (ours, the other's, the
# largest ratio, how it is said). The shortest texts may take three times
# std::to_chars; reading a 17-digit text twice the window's reader. The
# "-digits" rows leave out writing the text, to show what that costs; the
# "-reused" row reads into one result whose storage it keeps. A binary32
# pattern converts into each 8-bit format of machine learning no slower than
# into binary16 (a tenth allowed for the noise of a shared machine).
NARROW8 = ["float8_e5m2", "float8_e4m3fn", "float8_e4m3fnuz", "float8_e5m2fnuz", "float8_e4m3b11fnuz",
           "float8_e4m3", "float8_e3m4", "float8_e8m0fnu"]
INSPECT_TARGETS = [
    ("shortest/binary32/ShortestValue", "shortest/binary32/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary32/ShortestValue-digits", "shortest/binary32/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary64/ShortestValue", "shortest/binary64/to_chars", 3.0, "within 3x of to_chars"),
    ("shortest/binary64/ShortestValue-digits", "shortest/binary64/to_chars", 3.0, "within 3x of to_chars"),
    ("read/digits17/ReadNumber", "read/digits17/ParseDecimalReal", 2.0, "within 2x of ParseDecimalReal"),
    ("read/digits17/ReadNumber-reused", "read/digits17/ParseDecimalReal", 2.0, "within 2x of ParseDecimalReal"),
] + [("convert/binary32/" + name, "convert/binary32/binary16", 1.1, "no slower than into binary16")
     for name in NARROW8]
# (benchmark, the most nanoseconds per item, how it is said)
INSPECT_LIMITS = [
    ("exact/binary64-min-subnormal/ExactValue", 20e3, "under 20 us"),
    ("exact/binary128-min-subnormal/ExactValue", 10e6, "under 10 ms"),
    ("exact/x87-1e-4866/ErrorOfReading", 2.5e6, "under 2.5 ms"),
    ("exact/binary128-1e-4866/ErrorOfReading", 2.5e6, "under 2.5 ms"),
    ("table/float8_e4m3fn/every-field", 1e6, "under 1 ms"),
    ("table/float8_e5m2/every-field", 1e6, "under 1 ms"),
    ("table/float8_e8m0fnu/every-field", 1e6, "under 1 ms"),
]


# The arithmetic (quenvar_bench_arith): every operation in every format
# faster than MPFR doing the same correctly rounded operation, and binary64
# add, multiply and fma within 15 times the hardware's own instruction.
ARITH_OPS = ["add", "sub", "mul", "div", "fma", "sqrt", "rem", "round-int"]
ARITH_FORMATS = ["binary16", "bfloat16", "binary32", "binary64", "x87", "binary128"]
ARITH_TARGETS = [(f"arith-{op}/{f}/library", f"arith-{op}/{f}/mpfr", 1.0, "faster than MPFR")
                 for op in ARITH_OPS for f in ARITH_FORMATS] + [
    (f"arith-{op}/binary64/library", f"arith-{op}/binary64/hardware", 15.0, "within 15x the hardware")
    for op in ["add", "mul", "fma"]]


def inspect_section(ips):
    """Prints the inspection library's rows; returns how many targets it missed."""
    return target_section("inspection library", INSPECT_TARGETS, INSPECT_LIMITS, ips)


def arith_section(ips):
    """Prints the arithmetic's rows; returns how many targets it missed."""
    return target_section("arithmetic", ARITH_TARGETS, [], ips)


def target_section(title, targets, limits, ips):
    """Prints rows of (ours, other, largest ratio) and (ours, limit); returns the misses."""
    names = [t[0] for t in targets] + [t[0] for t in limits]
    if not any(name in ips for name in names):
        return 0
    missed = 0
    print()
    print(f"{title:40} {'other / limit':40} {'ns/ours':>10} {'ns/other':>10} {'ratio':>6}  target")
    for ours, other, limit, wording in targets:
        if ours not in ips or other not in ips:
            print(f"{ours:40} {other:40} (not in this run)")
            continue
        ratio = ips[other] / ips[ours]
        missed += ratio > limit
        print(f"{ours:40} {other:40} {1e9 / ips[ours]:10.1f} {1e9 / ips[other]:10.1f} {ratio:6.2f}  "
              f"{wording}: {'met' if ratio <= limit else 'MISSED'}")
    for ours, limit_ns, wording in limits:
        if ours not in ips:
            print(f"{ours:40} (not in this run)")
            continue
        ns = 1e9 / ips[ours]
        missed += ns >= limit_ns
        print(f"{ours:40} {'':40} {ns:10.1f} {limit_ns:10.0f} {'':6}  {wording}: {'met' if ns < limit_ns else 'MISSED'}")
    return missed


def repetitions(report):
    """Items per second of every repetition, by benchmark."""
    runs = {}
    for b in report["benchmarks"]:
        if b.get("run_type") != "aggregate":
            runs.setdefault(b.get("run_name", b["name"]), []).append(b["items_per_second"])
    return runs


def rank(name, order=ORDER):
    return (order.index(name), "") if name in order else (len(order), name)


def load(paths):
    """{(label, task, set): {contender: {round: ns}}}, in the order first seen."""
    rows = {}
    for path in paths:
        with open(path, newline="") as f:
            for r in csv.DictReader(f, delimiter="\t"):
                key = (r["label"], r["task"], r["set"])
                rows.setdefault(key, {}).setdefault(r["contender"], {})[int(r["round"])] = float(r["ns_per_item"])
    return rows


def median_interval(samples):
    """The median of samples and its distribution-free 95% confidence interval."""
    s = sorted(samples)
    n = len(s)
    k = max(0, math.floor((n - 1.96 * math.sqrt(n)) / 2))
    return statistics.median(s), s[k], s[n - 1 - k]


def engine_table(paths):
    """Prints the reader's and the writer's table; returns 1 when a row is behind."""
    loaded = load(paths)
    labels = list(dict.fromkeys(label for label, _, _ in loaded))
    rows = {key: loaded[key] for key in sorted(loaded, key=lambda k: (labels.index(k[0]), rank(k[1], TASKS), rank(k[2])))}
    behind = []
    current = table = None
    for (label, task, name), contenders in rows.items():
        engine = ENGINE[task]
        peers = tuple(sorted((c for c in contenders if c != engine), key=rank))
        if (label, task) != table:
            table = (label, task)
            what = UNIT.get(task, "text")
            print(f"\n== {label}, {task}: ns per {what}, median / minimum of "
                  f"{len(contenders[engine])} rounds; (x) = {engine} median / peer median")
        if (label, task, peers) != current:
            # A new header where the row's peers are not the row above's.
            current = (label, task, peers)
            header = f"{'set':22} {engine:>17}" + "".join(f" {p:>24}" for p in peers)
            print(header + f"  {'fastest peer':>18} {'ratio':>6} {'noise':>6}  verdict")
        times = {c: list(r.values()) for c, r in contenders.items()}
        med = {c: statistics.median(t) for c, t in times.items()}
        low = {c: min(t) for c, t in times.items()}
        line = f"{name:22} {med[engine]:8.1f} /{low[engine]:7.1f}"
        for p in peers:
            line += f" {med[p]:8.1f} /{low[p]:7.1f} ({med[engine] / med[p]:5.2f})"
        fastest = min(peers, key=lambda p: med[p])
        paired = [contenders[engine][r] / contenders[fastest][r]
                  for r in contenders[engine] if r in contenders[fastest]]
        ratio, lo, _ = median_interval(paired)
        noise = ratio - lo
        late = ratio > 1 + noise
        if late:
            behind.append(f"{label} {task} {name}: {ratio:.2f} x {fastest} (noise {noise:.3f})")
        print(line + f"  {fastest:>18} {ratio:6.2f} {noise:6.3f}  {'BEHIND' if late else 'ahead' if ratio < 1 - noise else 'level'}")
    print()
    if behind:
        print("behind the fastest peer (or the goal) by more than the noise on:")
        for b in behind:
            print("  " + b)
        return 1
    print("at or ahead of the fastest peer (or the goal) on every row (within the noise)")
    return 0


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    tables = [p for p in paths if not p.endswith(".json")]
    status = engine_table(tables) if tables else 0
    for path in (p for p in paths if p.endswith(".json")):
        with open(path) as f:
            runs = repetitions(json.load(f))
        fastest = {name: max(values) for name, values in runs.items()}
        missed = inspect_section(fastest) + arith_section(fastest)
        status = 1 if missed else status
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
