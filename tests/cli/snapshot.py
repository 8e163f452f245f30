#!/usr/bin/env python3
"""Runs quenvar-cli over a broad, deterministic set of inputs in every format,
direction, output form and mode, and compares a SHA-256 of each group's
output (standard output, standard error and exit status) with the one
recorded in snapshot.txt beside this script.

    snapshot.py PROGRAM                  compare; exit status 1 on a difference
    snapshot.py --wine PROGRAM.exe       the same, the Windows program under Wine
    snapshot.py --record PROGRAM         rewrite snapshot.txt from PROGRAM
    snapshot.py --dump DIR PROGRAM       write each group's output to DIR/GROUP
    snapshot.py --inputs DIR [GROUP...]  write each group's arguments (a JSON
                                         array) and input lines to DIR/GROUP
    snapshot.py --against COMMIT PROGRAM [GROUP...]
                                         build quenvar-cli at COMMIT in a
                                         temporary tree and show a diff of
                                         the groups (all differing ones)

The inputs are made here, from the case table's arguments, a fixed sample of
the corpus and edge values worked out exactly for each format, so a group's
hash changes only when the program's answers do.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # the exact texts of tiny values run to 16,000 digits

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
RECORD = os.path.join(HERE, "snapshot.txt")
CORPUS = os.path.join(SOURCE, "tests", "data")

ROUNDINGS = ["nearest-even", "nearest-away", "toward-zero", "up", "down"]
FIELDS = "pattern,literal,bytes,fields,class,exact,shortest,hexfloat,error,flags,neighbours,ulp,from-double"
# name, precision (with the leading bit), largest exponent, width in bits,
# explicit leading bit.
IEEE = [
    ("binary16", 11, 15, 16, False),
    ("bfloat16", 8, 127, 16, False),
    ("binary32", 24, 127, 32, False),
    ("binary64", 53, 1023, 64, False),
    ("x87", 64, 16383, 80, True),
    ("binary128", 113, 16383, 128, False),
]
# The small machine-learning formats, every pattern of which is a line, and
# their widths.
SMALL = [("float8_e5m2", 8), ("float8_e4m3fn", 8), ("float8_e4m3fnuz", 8), ("float8_e5m2fnuz", 8),
         ("float8_e4m3b11fnuz", 8), ("float8_e4m3", 8), ("float8_e3m4", 8), ("float6_e2m3fn", 6),
         ("float6_e3m2fn", 6), ("float4_e2m1fn", 4), ("float8_e8m0fnu", 8)]
OPS_BINARY = ["add", "sub", "mul", "div", "rem"]
OPS_UNARY = ["sqrt", "round-int", "round-int-exact", "to-int32", "to-int64", "to-uint32", "to-uint64"]
OPS_FROM_INT = ["from-int32", "from-int64", "from-uint32", "from-uint64"]


class Mix:
    """splitmix64: the same numbers on every machine and Python."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & (2**64 - 1)
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & (2**64 - 1)
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & (2**64 - 1)
        return z ^ (z >> 31)

    def bits(self, n):
        out, have = 0, 0
        while have < n:
            out, have = (out << 64) | self.next(), have + 64
        return out >> (have - n)

    def below(self, n):
        return self.next() % n


def exact_text(x):
    """The exact decimal text of a dyadic fraction: 3/8 -> "0.375"."""
    x = Fraction(x)
    sign = "-" if x < 0 else ""
    x = abs(x)
    k = x.denominator.bit_length() - 1
    assert x.denominator == 1 << k, "not dyadic"
    digits = str(x.numerator * 5**k)
    if k == 0:
        return sign + digits
    digits = digits.rjust(k + 1, "0")
    return sign + digits[:-k] + "." + digits[-k:]


def nudged(text, up):
    """A text one unit of a further digit above or below: "0.5" -> "0.51" / "0.49"."""
    if "." not in text:
        text += "."
    whole, frac = text.split(".")
    n = int(whole + frac) * 10 + (1 if up else -1)
    scale = len(frac) + 1
    digits = str(n).rjust(scale + 1, "0")
    return digits[:-scale] + "." + digits[-scale:]


def decimal_edges():
    """Zeros, subnormals, extremes and halfway texts of every format, exactly,
    with the texts a digit above and below each halfway point."""
    texts = ["0", "-0", "0.0", "0e999999", "-0e-999999", "1", "-1", "2", "0.5", "10", "3.141", "0.1", "-0.1"]
    for name, p, emax, _, _ in IEEE:
        emin = 1 - emax
        tiny = Fraction(1, 2 ** (p - 1 - emin))       # the smallest subnormal
        normal = Fraction(1, 2 ** -emin)
        largest = (2 - Fraction(1, 2 ** (p - 1))) * Fraction(2) ** emax
        ulp_top = Fraction(2) ** (emax - p + 1)
        exact = [tiny, 2 * tiny, 3 * tiny, normal - tiny, normal, largest]
        halves = [tiny / 2, 3 * tiny / 2, normal - tiny / 2, 1 + Fraction(1, 2**p), 1 + Fraction(3, 2**p),
                  1 - Fraction(1, 2 ** (p + 1)), largest + ulp_top / 2, largest - ulp_top / 2]
        long_ok = p <= 64
        for v in exact + halves:
            t = exact_text(v)
            if len(t) > 6000 and not long_ok:
                # binary128's tiny values have ~11,500 digits: keep their
                # first 60 and an exponent instead, plus one full text below.
                continue
            texts.append(t)
            texts.append("-" + t)
        for v in halves:
            t = exact_text(v)
            if len(t) > 6000 and not long_ok:
                continue
            texts.append(nudged(t, True))
            texts.append(nudged(t, False))
        # The same points in scientific notation, cut to 17, 21 and 36 digits.
        for v in exact + halves:
            digits, exponent = scientific(v, 40)
            for n in (9, 17, 21, 36, 40):
                texts.append(digits[0] + "." + digits[1:n] + "e" + str(exponent))
    texts.append(exact_text(Fraction(1, 2**16494)))   # binary128's smallest subnormal, every digit
    texts += [
        "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "2e308",
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "5e-324",
        "3.4028235e38", "3.4028236e38", "1.4e-45", "7e-46", "7.1e-46", "65504", "65519.99", "65520",
        "1.18973149535723176502e4932", "1.18973149535723176503e4932", "3.6451995318824746025e-4951",
        "1e4932", "1e4933", "1e-4950", "1e-4951", "1e-4966", "1e-4967", "1e-4866", "6.5e-4966",
        "1e999999999", "1e-999999999", "1e99999999999999999999", "1e-99999999999999999999",
        "0." + "0" * 400 + "1e400", "1" + "0" * 400 + "e-400", "1" * 800, "0." + "9" * 800, "9" * 120 + "e-120",
        "0" * 1000 + "1.5", "1.5" + "0" * 1000, "1.5" + "0" * 1000 + "1", "123456789012345678901234567890e-50",
        "9007199254740993", "9007199254740992.5", "9007199254740993.0000000000000000001", "16777217", "16777217.5",
        "1e23", "8.589973e9", "0x1p-1074", "0x1.fffffep127", "0x1.8p1", "-0x0p0", "0x1p-16445", "0x1p16384",
        "inf", "-inf", "Infinity", "-INF", "nan", "-nan", "NaN", "nan(0x1)", "nan(0x400000)", "nan(0x7FFFFF)",
        "nan(0xFFFFFFFFFFFFFFFFFFFF)", "-nan(123)", "snan", "-snan", "qnan", "nan()", "nan(", "ind",
        "0.1f", "0.1L", "1e5f128", "1.5d", "1.", ".5", "-.5", "+1", "+.5e+1", "1e+", "1e", "e5", ".", "-", "+",
        "", " ", " 1", "1 ", "1..2", "1.5.3", "--1", "1e5e5", "1,5", "x", "0x", "0xg", "1_000", "１",
        "1e-2147483648", "1e2147483647", "1e-2147483649", "1e4294967296", "0e-4294967296", "0.000e5",
    ]
    return texts


def scientific(v, n):
    """The first n significant digits of a positive fraction (truncated) and
    its decimal exponent: 3/8, 3 -> ("375", -1)."""
    v = Fraction(v)
    e = len(str(v.numerator)) - len(str(v.denominator))
    while v >= Fraction(10) ** (e + 1):
        e += 1
    while v < Fraction(10) ** e:
        e -= 1
    scaled = v * Fraction(10) ** (n - 1 - e)
    return str(scaled.numerator // scaled.denominator), e


def case_table_inputs():
    """Every number the case table gives the program: its arguments that are
    inputs and its standard input lines."""
    takes_value = {"-t", "--to", "-f", "--from", "-r", "--round", "-o", "--format", "-F", "--fields", "--u32",
                   "--int", "--lang", "-j", "--jobs", "--op", "--eval"}
    out = []
    with open(os.path.join(HERE, "cases.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("< "):
                out.append(line[2:])
            elif line.startswith("$ "):
                try:
                    args = shlex.split(line[2:])
                except ValueError:
                    continue
                after_dashes = False
                for i, arg in enumerate(args):
                    if arg == "--":
                        after_dashes = True
                        continue
                    if not after_dashes and (arg.startswith("-") and not (len(arg) > 1 and arg[1] in "0123456789.")
                                             and arg != "-"):
                        continue
                    if not after_dashes and i > 0 and args[i - 1] in takes_value:
                        continue
                    if arg != "-":
                        out.append(arg)
    return [t for t in out if "\n" not in t]


def corpus_sample():
    """Every 97th line of each corpus file, the text only, in a fixed order."""
    texts = []
    for folder in ("fxx", "f64"):
        base = os.path.join(CORPUS, folder)
        for name in sorted(os.listdir(base)):
            if not name.endswith(".txt"):
                continue
            with open(os.path.join(base, name), encoding="ascii") as f:
                for i, line in enumerate(f):
                    if i % 97 == 0:
                        parts = line.split()
                        if parts:
                            texts.append(parts[-1])
    return texts


def patterns_of(name, p, emax, width, explicit, mix, random_count):
    """Edge patterns of an IEEE format as hexadecimal, then random ones."""
    frac_bits = p - 1
    exp_bits = width - frac_bits - 1 - (1 if explicit else 0)
    top = (1 << exp_bits) - 1
    digits = (width + 3) // 4
    out = []

    def make(sign, exponent, fraction, lead=None):
        word = (sign << (width - 1)) | (exponent << (width - 1 - exp_bits))
        if explicit:
            if lead is None:
                lead = 0 if exponent == 0 else 1
            word |= lead << frac_bits
        word |= fraction
        out.append("%0*X" % (digits, word))

    full = (1 << frac_bits) - 1
    quiet = 1 << (frac_bits - 1)
    for sign in (0, 1):
        for exponent, fraction in [(0, 0), (0, 1), (0, 2), (0, full), (0, quiet), (1, 0), (1, 1),
                                   ((top >> 1), 0), ((top >> 1), 1), ((top >> 1), full), ((top >> 1) - 1, full),
                                   (top - 1, 0), (top - 1, full), (top, 0), (top, 1), (top, quiet),
                                   (top, quiet | 1), (top, full), (top, full >> 1), (top, 0x5A5 & full)]:
            make(sign, exponent, fraction)
        if explicit:
            # x87's own kinds: a pseudo-denormal, an unnormal, pseudo-infinity
            # and pseudo-NaN (the integer bit the other way).
            make(sign, 0, 1, lead=1)
            make(sign, 0, 0, lead=1)
            make(sign, 1, 5, lead=0)
            make(sign, top >> 1, 0, lead=0)
            make(sign, top, 0, lead=0)
            make(sign, top, quiet, lead=0)
    for _ in range(random_count):
        out.append("%0*X" % (digits, mix.bits(width)))
    # random exponents with short or long fractions
    for _ in range(random_count // 2):
        make(mix.below(2), mix.below(top + 1), mix.bits(frac_bits) >> mix.below(frac_bits))
    return out


def integer_texts():
    texts = ["0", "-0", "1", "-1", "+1", "7", "0x7F", "0x80", "0xFF", "0x100", "0X1f", "0x", "", "x", "1.5",
             "1e3", " 1", "1 ", "--1", "00000000000000000000042", "0x0000000000000000000000FF"]
    for bits in (8, 16, 32, 64):
        for v in (2 ** (bits - 1) - 1, 2 ** (bits - 1), 2**bits - 1, 2**bits, 2 ** (bits + 1)):
            texts += [str(v), "-" + str(v), "0x%X" % v, "-0x%X" % v]
        texts.append(str(2**bits - 1) + "0")
    texts += ["18446744073709551616", "-9223372036854775809", "99999999999999999999999999999"]
    return texts


def ieee_lines(fmt, count, mix, arity, pool):
    """Operand lines for an operation: every pair (or triple) of a few edge
    patterns, and random choices from the whole pool."""
    edge = pool[:12] + pool[20:24]
    lines = []
    if arity == 1:
        lines = list(pool)
    elif arity == 2:
        lines = [a + " " + b for a in edge for b in edge]
    else:
        lines = [a + " " + b + " " + c for a in edge[:6] for b in edge[:6] for c in edge[:6]]
    for _ in range(count):
        lines.append(" ".join(pool[mix.below(len(pool))] for _ in range(arity)))
    return lines


EXPRESSIONS = [
    "0.1 + 0.2", "1 / 3", "2 - 3 * 4", "(1 + 2) * 3", "1e308 * 10", "-1e308 * 10", "1 / 0", "-1 / 0", "0 / 0",
    "sqrt(2)", "sqrt(-1)", "sqrt(-0)", "fma(0.1, 10, -1)", "fma(1e308, 10, -1e308)", "1e-320 / 3",
    "binary64:3FB999999999999A * 3", "binary32:3DCCCCCD + binary32:3DCCCCCD", "x87:3FFF8000000000000000 / 3",
    "binary16:3C00 + 0.0001", "inf - inf", "nan + 1", "-(1)", "- -1", "2 ** 3", "(1 + 2", "1 + ", "", "1e999999",
    "0.1 * 0.1 * 0.1 * 0.1 * 0.1 * 0.1", "1 - 0.9 - 0.1", "65504 + 16", "3.4028235e38 * 2", "1.5e-45 / 2",
    "fma(1, 1)", "sqrt()", "half:7C00", "single:7FC00001 + 0", "1e-4951 * 1e-10", "12345678901234567890123 / 7",
]


def groups():
    """(name, arguments, standard input lines) for every group, in order."""
    mix = Mix(0x5EED)
    cases = case_table_inputs()
    edges = decimal_edges()
    corpus = corpus_sample()
    # The corpus sample stays outside the slow -t all runs in every direction.
    decimals = cases + edges
    out = []

    def add(name, args, lines):
        out.append((name, args, lines))

    for form in ("text", "json", "tsv"):
        add("decimal-all-" + form, ["-t", "all", "-o", form], decimals)
    add("decimal-all-fields-tsv", ["-t", "all", "-o", "tsv", "-F", FIELDS], decimals[:60])
    for r in ROUNDINGS[1:]:
        add("decimal-all-tsv-" + r, ["-t", "all", "-o", "tsv", "-r", r], decimals)
    add("decimal-all-zh", ["-t", "all", "--lang", "zh"], decimals[:200])
    for r in ROUNDINGS:
        add("decimal-ml-tsv-" + r, ["-t", "ml", "-o", "tsv", "-r", r], decimals)
        add("decimal-ml-saturate-" + r, ["-t", "ml", "-o", "tsv", "-r", r, "--saturate"], decimals)
    add("decimal-ml-text", ["-t", "ml"], decimals[:300])
    add("decimal-ml-json", ["-t", "ml", "-o", "json"], decimals)
    add("decimal-default-text", [], decimals)
    add("corpus-default-json", ["-o", "json"], corpus)
    for r in ROUNDINGS:
        add("corpus-all-tsv-" + r, ["-t", "all", "-o", "tsv", "-r", r, "-F", "pattern,flags,shortest"], corpus)
    add("corpus-all-json", ["-t", "all", "-o", "json"], corpus[::8])

    pools = {}
    for name, p, emax, width, explicit in IEEE:
        pools[name] = patterns_of(name, p, emax, width, explicit, mix, 150)
    for name, width in SMALL:
        pools[name] = ["%0*X" % ((width + 3) // 4, v) for v in range(1 << width)]
    tf32 = []
    for _ in range(300):
        tf32.append("%08X" % (mix.bits(19) << 13))
    pools["tf32"] = ["00000000", "80000000", "00002000", "7F800000", "7FC00000", "7F802000", "3F800000",
                     "7F7FE000"] + tf32
    for name in pools:
        lines = pools[name]
        for form in ("text", "json", "tsv"):
            add("from-%s-%s" % (name, form), ["-f", name, "-o", form], lines)
        for r in ROUNDINGS:
            add("from-%s-to-all-%s" % (name, r), ["-f", name, "-t", "all", "-o", "tsv", "-r", r,
                                                  "-F", "pattern,flags"], lines)
        add("from-%s-to-ml" % name, ["-f", name, "-t", "ml", "-o", "tsv", "-F", "pattern,flags"], lines)
        add("from-%s-to-ml-saturate" % name, ["-f", name, "-t", "ml", "-o", "tsv", "--saturate",
                                               "-F", "pattern,flags"], lines)
    for name, _, _, width, _ in IEEE:
        def as_bytes(hexword, big):
            octets = [hexword[i:i + 2] for i in range(0, len(hexword), 2)]
            return " ".join(octets if big else octets[::-1])
        lines = [as_bytes(h, False) for h in pools[name][:80]] + ["", "00", "GG", "0 0"]
        add("bytes-le-" + name, ["-f", name, "--bytes", "-o", "json"], lines)
        lines = [as_bytes(h, True) for h in pools[name][:80]]
        add("bytes-be-" + name, ["-f", name, "--bytes", "--be", "-o", "tsv"], lines)
        add("bytes-text-" + name, ["-f", name, "--bytes"], [as_bytes(h, False) for h in pools[name][:20]])

    ints = integer_texts()
    for bits in ("8", "16", "32", "64"):
        for form in ("text", "json", "tsv"):
            add("int-%s-%s" % (bits, form), ["--int", bits, "-o", form], ints)

    window_texts = [t for t in decimals if len(t) <= 120]
    for form in ("text", "json", "tsv"):
        add("window-real-" + form, ["--window", "-o", form], window_texts)
        add("window-single-" + form, ["--window", "--from", "single", "-o", form],
            pools["binary32"] + ["3F80000012", "", "x", "3f800000", " 3F800000"])
        for u32 in ("dec", "hex"):
            add("window-u32-%s-%s" % (u32, form), ["--window", "--u32", u32, "-o", form], ints)

    for name in ("binary16", "bfloat16", "binary32", "binary64", "x87", "binary128", "float8_e4m3fn"):
        pool = pools[name]
        for op in OPS_BINARY:
            lines = ieee_lines(name, 120, mix, 2, pool)
            for r in ROUNDINGS:
                add("op-%s-%s-%s" % (op, name, r), ["--op", op, "-f", name, "-o", "tsv", "-r", r], lines)
        lines = ieee_lines(name, 100, mix, 3, pool)
        for r in ROUNDINGS:
            add("op-fma-%s-%s" % (name, r), ["--op", "fma", "-f", name, "-o", "tsv", "-r", r], lines)
        for op in OPS_UNARY:
            for r in ROUNDINGS:
                add("op-%s-%s-%s" % (op, name, r), ["--op", op, "-f", name, "-o", "tsv", "-r", r], pool)
        for op in OPS_FROM_INT:
            for r in ROUNDINGS:
                add("op-%s-%s-%s" % (op, name, r), ["--op", op, "-f", name, "-o", "tsv", "-r", r], ints)
    add("op-add-binary64-text", ["--op", "add", "-f", "binary64"], ieee_lines("binary64", 20, mix, 2,
                                                                            pools["binary64"])[:60])
    add("op-mul-binary32-json", ["--op", "mul", "-f", "binary32", "-o", "json"],
        ieee_lines("binary32", 20, mix, 2, pools["binary32"])[:80])
    for i, expression in enumerate(EXPRESSIONS):
        for form in ("text", "tsv", "json"):
            add("eval-%02d-%s" % (i, form), ["--eval", expression, "-t", "all", "-o", form], None)
        for r in ROUNDINGS[1:]:
            add("eval-%02d-%s" % (i, r), ["--eval", expression, "-t", "binary32,binary64,x87", "-o", "tsv",
                                          "-r", r], None)
    return out


def environment():
    env = dict(os.environ)
    for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
        env.pop(name, None)
    env["LC_ALL"] = "C.UTF-8"
    return env


# ["wine"] with --wine: the Windows program's outputs must be the very bytes
# the host's are.
LAUNCHER = []


def run(program, group, keep=False):
    """The group's output (keep) or its SHA-256: exit status, standard error
    and standard output."""
    name, args, lines = group
    data = b"" if lines is None else "".join(line + "\n" for line in lines).encode("utf-8")
    done = subprocess.run(LAUNCHER + [program] + args, input=data, capture_output=True, env=environment(), timeout=600)
    out = (b"exit %d\n" % done.returncode) + b"--- stderr\n" + done.stderr + b"--- stdout\n" + done.stdout
    return out if keep else hashlib.sha256(out).hexdigest()


def run_all(program, chosen=None, keep=False):
    todo = [g for g in groups() if chosen is None or g[0] in chosen]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        outputs = list(pool.map(lambda g: run(program, g, keep), todo))
    return [(g[0], out) for g, out in zip(todo, outputs)]


def read_record():
    """The recorded hashes by group, and the commit they were made at."""
    recorded, commit = {}, "main"
    with open(RECORD, encoding="ascii") as f:
        for line in f:
            if line.startswith("# commit "):
                commit = line.split()[2]
            elif line.strip() and not line.startswith("#"):
                name, digest = line.split()
                recorded[name] = digest
    return recorded, commit


def against(commit, program, chosen):
    """Builds quenvar-cli at commit in a temporary tree and diffs its outputs
    with program's."""
    work = tempfile.mkdtemp(prefix="quenvar-snapshot-")
    try:
        tree = os.path.join(work, "src")
        os.mkdir(tree)
        archive = subprocess.run(["git", "-C", SOURCE, "archive", commit], capture_output=True, check=True).stdout
        subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
        build = os.path.join(work, "build")
        subprocess.run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DQUENVAR_BUILD_TESTS=OFF",
                        "-DQUENVAR_BUILD_TOOLS=OFF"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j4", "--target", "quenvar-cli"], check=True,
                       stdout=subprocess.DEVNULL)
        old = os.path.join(build, "cli", "quenvar-cli")
        before = dict(run_all(old, chosen, keep=True))
        after = dict(run_all(program, chosen, keep=True))
        differing = 0
        for name in before:
            if before[name] != after[name]:
                differing += 1
                a, b = os.path.join(work, "before"), os.path.join(work, "after")
                with open(a, "wb") as f:
                    f.write(before[name])
                with open(b, "wb") as f:
                    f.write(after[name])
                print("=== " + name, flush=True)
                subprocess.run(["diff", "-u", "--label", commit, "--label", "now", a, b])
        print("%d of %d groups differ from %s" % (differing, len(before), commit))
        return 1 if differing else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if argv[:1] == ["--wine"]:
        LAUNCHER.append("wine")
        argv = argv[1:]
    if len(argv) >= 2 and argv[0] == "--inputs":
        os.makedirs(argv[1], exist_ok=True)
        chosen = set(argv[2:])
        for name, args, lines in groups():
            if chosen and name not in chosen:
                continue
            with open(os.path.join(argv[1], name), "w", encoding="utf-8") as f:
                f.write(json.dumps(args) + "\n")
                f.writelines(line + "\n" for line in (lines or []))
        return 0
    if len(argv) >= 3 and argv[0] == "--against":
        return against(argv[1], argv[2], set(argv[3:]) or None)
    if len(argv) == 3 and argv[0] == "--dump":
        os.makedirs(argv[1], exist_ok=True)
        for name, out in run_all(argv[2], keep=True):
            with open(os.path.join(argv[1], name), "wb") as f:
                f.write(out)
        return 0
    if len(argv) == 2 and argv[0] == "--record":
        results = run_all(argv[1])
        commit = subprocess.run(["git", "-C", SOURCE, "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True, check=True).stdout.strip()
        with open(RECORD, "w", encoding="ascii") as f:
            f.write("# quenvar-cli's outputs, a SHA-256 a group (tests/cli/snapshot.py makes the inputs)\n")
            f.write("# commit %s\n" % commit)
            for name, digest in results:
                f.write("%s %s\n" % (name, digest))
        print("recorded %d groups" % len(results))
        return 0
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    recorded, recorded_at = read_record()
    results = run_all(argv[0])
    names = [name for name, _ in results]
    differ = [name for name, digest in results if recorded.get(name) != digest]
    missing = [name for name in recorded if name not in names]
    for name in differ:
        print("differs: " + name)
    for name in missing:
        print("no longer made: " + name)
    print("snapshot: %d groups, %d differ, %d recorded but not made" % (len(names), len(differ), len(missing)))
    if differ or missing:
        print("To see how: python3 %s --against %s %s %s" % (os.path.relpath(__file__), recorded_at, argv[0],
                                                             " ".join(differ[:5])))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
