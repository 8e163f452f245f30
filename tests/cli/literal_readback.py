#!/usr/bin/env python3
"""The C literals quenvar-cli writes read back, in C and in quenvar-cli itself.

    literal_readback.py CC PROGRAM

Seeded random patterns of binary32, binary64, x87 and binary128 (normals,
subnormals, zeros) go through PROGRAM as patterns; from each record's
"C literals" line it takes the integer literal (up to 64 bits) and the hex
float. Then:
  - a C program, compiled with CC as C, stores every hex float in its type
    (float, double, long double, _Float128) and every integer literal in an
    unsigned integer, and prints their bytes: each must be the pattern;
  - PROGRAM reads each hex float back as a decimal-or-hex text into its
    format, and each integer literal back as a pattern: the same pattern.
Prints how many literals were compared; exit status 1 on any mismatch.
Only where long double is the x87 format (an x86 host).
"""
import os
import random
import subprocess
import sys
import tempfile

# name, bits, C type of the value
FORMATS = [("binary32", 32, "float"), ("binary64", 64, "double"),
           ("x87", 80, "long double"), ("binary128", 128, "_Float128")]
EXPONENT_BITS = {"binary32": 8, "binary64": 11, "x87": 15, "binary128": 15}


def random_finite(name, bits, rng):
    """A finite pattern: any sign, exponent field below all ones, any
    fraction; the x87 integer bit set exactly for a non-zero exponent."""
    e_bits = EXPONENT_BITS[name]
    stored = bits - 1 - e_bits
    exponent = rng.choice([0, 1, rng.randrange(1, (1 << e_bits) - 1), (1 << e_bits) - 2])
    fraction = rng.getrandbits(stored)
    if rng.random() < 0.05:
        fraction = 0
    if name == "x87":
        integer_bit = 1 << (stored - 1)
        fraction = (fraction | integer_bit) if exponent != 0 else (fraction & ~integer_bit)
    sign = rng.getrandbits(1)
    return (sign << (bits - 1)) | (exponent << stored) | fraction


def literals_of(program, name, patterns, digits):
    """The (integer literal or None, hex float) of each pattern's record."""
    text = "".join(f"{p:0{digits}X}\n" for p in patterns).encode()
    done = subprocess.run([program, "-f", name, "--lang", "en"], input=text, capture_output=True, check=True)
    found = []
    for line in done.stdout.decode().splitlines():
        words = line.split()
        if words[:2] == ["C", "literals"]:
            found.append((words[2], words[3]) if len(words) == 4 else (None, words[2]))
    if len(found) != len(patterns):
        raise SystemExit(f"{name}: {len(found)} literal lines for {len(patterns)} patterns")
    return found


def c_source(cases):
    """A C program printing, per case, the hex bytes of the stored literal."""
    lines = ["#include <stdio.h>", "#include <string.h>",
             "static void show(const void* p, int n) {",
             "  const unsigned char* b = p;",
             "  for (int i = n - 1; i >= 0; --i) printf(\"%02X\", b[i]);",
             "  printf(\"\\n\");", "}", "int main(void) {"]
    for ctype, literal, size in cases:
        lines.append(f"  {{ static const {ctype} v = {literal}; show(&v, {size}); }}")
    lines += ["  return 0;", "}"]
    return "\n".join(lines) + "\n"


def main():
    compiler, program = sys.argv[1], sys.argv[2]
    rng = random.Random(21)
    c_cases, expected, readback = [], [], []
    for name, bits, ctype in FORMATS:
        digits = bits // 4
        patterns = [random_finite(name, bits, rng) for _ in range(300)]
        for pattern, (integer, hexfloat) in zip(patterns, literals_of(program, name, patterns, digits)):
            want = f"{pattern:0{digits}X}"
            c_cases.append((ctype, hexfloat, bits // 8))
            expected.append(want)
            readback.append((name, hexfloat, want, False))
            if integer is not None:
                c_cases.append(("unsigned long long" if bits > 32 else "unsigned int", integer, bits // 8))
                expected.append(want)
                readback.append((name, integer, want, True))

    failures = 0
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "literals.c")
        binary = os.path.join(work, "literals")
        with open(source, "w") as out:
            out.write(c_source(c_cases))
        built = subprocess.run([compiler, "-x", "c", "-std=gnu11", "-w", source, "-o", binary], capture_output=True)
        if built.returncode != 0:
            raise SystemExit("the C program of the literals does not build:\n" + built.stderr.decode())
        shown = subprocess.run([binary], capture_output=True, check=True).stdout.decode().split()
    for (ctype, literal, _), want, got in zip(c_cases, expected, shown):
        if got != want:
            failures += 1
            print(f"FAIL - C stores {ctype} {literal} as {got}, not {want}")

    # Back through quenvar-cli: the hex floats as texts, the integers as patterns.
    for name, _, _ in FORMATS:
        texts = [(lit, want) for n, lit, want, is_int in readback if n == name and not is_int]
        ints = [(lit, want) for n, lit, want, is_int in readback if n == name and is_int]
        for args, items in ((["-t", name], texts), (["-f", name], ints)):
            if not items:
                continue
            stdin = "".join(lit + "\n" for lit, _ in items).encode()
            done = subprocess.run([program, "-o", "tsv", "-F", "pattern"] + args, input=stdin, capture_output=True)
            rows = done.stdout.decode().splitlines()[1:]
            for (lit, want), row in zip(items, rows):
                cells = row.split("\t")
                if cells[2] != "ok" or cells[5] != want:
                    failures += 1
                    print(f"FAIL - quenvar-cli {' '.join(args)} reads {lit} as {cells[2:]}, not {want}")
            if len(rows) != len(items):
                failures += 1
                print(f"FAIL - {len(rows)} records for {len(items)} literals")

    print(f"literals: {len(c_cases)} stored by C, {len(readback)} read back by quenvar-cli, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
