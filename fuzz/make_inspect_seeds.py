#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_inspect into fuzz/corpus/fuzz_inspect/.

An input is: a format byte (0 binary16, 1 bfloat16, 2 binary32, 3 binary64,
4 x87, 5 binary128), a direction byte (0 nearest-even, 1 nearest-away,
2 toward-zero, 3 up, 4 down), a mode byte (0 text, 1 decimal parts,
2 pattern, 3 nudged midpoint, 4 a format of machine learning), then the
mode's bytes (see fuzz_inspect.cpp).
The seeds sit where rounding changes its mind: ties, the subnormal edge, the
overflow threshold, huge exponents, long digit runs, and every spelling.
Run it again after changing a list; it replaces the corpus.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH_BITS = [16, 16, 32, 64, 80, 128]

TEXTS = [
    (2, 0, b"0.1"), (2, 3, b"-0.1"), (3, 0, b"1e-99999999999"), (3, 3, b"1e-99999999999"),
    (0, 0, b" -1.5D3 "), (5, 2, b"0x1.8p3"), (0, 1, b"65520"), (0, 2, b"65519.999"),
    (0, 0, b"6.1035e-5"), (0, 1, b"2.98023223876953125e-8"), (2, 0, b"1.00000005960464477550"),
    (3, 0, b"0." + b"0" * 900 + b"1e900"), (4, 4, b"1." + b"9" * 100), (1, 0, b"12ab"), (3, 0, b""),
    (3, 0, b"  "), (2, 1, b"+.5e-0003"), (2, 0, b"5."), (3, 4, b"0x.8p-1074"), (4, 0, b"infinity"),
    (3, 0, b"1.#INF"), (2, 0, b"-1.#IND00"), (3, 0, b"1.#QNAN0"), (5, 0, b"nan(0x12)"), (3, 0, b"nan(snan)"),
    (4, 0, b"1e4933"), (5, 3, b"1e-4966"),
    # 2^-1075 written out: halfway between zero and binary64's smallest subnormal.
    (3, 0, b"%de-1075" % 5**1075), (3, 1, b"%de-1075" % 5**1075),
    (0, 0, b"1e"), (0, 0, b"0x"), (0, 0, b"0xp1"), (0, 0, b"1e+"), (0, 0, b"--1"), (0, 0, b"1.2.3"),
    # An exponent beyond 2^63 after digits past the point: MPFR's own reader
    # takes it for an overflow, so the reference stands 10^12 in for it.
    (2, 1, b"+.00005e-003" + b"0" * 26),
]


def pattern_bytes(fmt, value):
    width = WIDTH_BITS[fmt]
    high = value >> 64 if width > 64 else None
    out = b""
    if high is not None:
        out += struct.pack(">Q", high)
    return out + struct.pack(">Q", value & (2**64 - 1))


PATTERNS = [
    (0, 0x0001), (0, 0x03FF), (0, 0x0400), (0, 0x3C00), (0, 0x7BFF), (0, 0x8001),
    (1, 0x0001), (1, 0x3F80), (1, 0x7F7F), (2, 0x00000001), (2, 0x3DCCCCCD), (2, 0x7F7FFFFF),
    (3, 0x0000000000000001), (3, 0x3FB999999999999A), (3, 0x7FEFFFFFFFFFFFFF),
    (4, 0x00000000000000000001), (4, 0x3FFF8000000000000000), (4, 0x7FFEFFFFFFFFFFFFFFFF),
    (5, 0x1), (5, 0x3FFF0000000000000000000000000000), (5, 0x7FFEFFFFFFFFFFFFFFFFFFFFFFFFFFFF),
]


# Mode 4: a pick byte (the format's index among those of machine learning,
# bit 7 to saturate), then a text whose first bytes are also a pattern.
NARROW = [
    (1, 0, b"448"), (1, 0, b"464"), (1, 0x80, b"500"), (0, 0, b"57344"), (0, 0x80, b"1e6"),
    (2, 3, b"-1e-30"), (7, 0, b"7.75"), (9, 1, b"5"), (10, 0, b"0x1.8p0"), (10, 2, b"1e-40"),
    (11, 0, b"0.3333333333"), (11, 4, b"-3.4028235e38"), (6, 0, b"15.75"), (4, 3, b"30.5"),
]


def seeds():
    for fmt, direction, text in TEXTS:
        yield bytes([fmt, direction, 0]) + text
    # Decimal parts: head (bit 0 sign, bit 1 exponent anywhere), digit bytes
    # ending at a zero byte (250-255: a run of zeros), the point, the exponent
    # word, the dress word.
    yield bytes([3, 0, 1, 0, 1, 2, 3, 0, 1]) + struct.pack(">Q", 400) + struct.pack(">I", 0xFFFFFFFF)
    yield bytes([0, 1, 1, 1, 5, 255, 1, 0, 1]) + struct.pack(">Q", 7) + struct.pack(">I", 0x1234)
    yield bytes([5, 4, 1, 2, 9, 9, 9, 0, 0]) + struct.pack(">Q", 2**63 + 5) + struct.pack(">I", 0)
    yield bytes([4, 3, 1, 3, 1, 0, 1]) + struct.pack(">Q", 0) + struct.pack(">I", 0xABCDEF)
    for pick, direction, text in NARROW:
        yield bytes([0, direction, 4, pick]) + text
    for i, (fmt, value) in enumerate(PATTERNS):
        yield bytes([fmt, i % 5, 2]) + pattern_bytes(fmt, value) + bytes([i * 37 % 256])
        yield bytes([fmt, (i + 1) % 5, 3]) + pattern_bytes(fmt, value) + bytes([i & 1, (i * 53) % 256])


def main():
    folder = os.path.join(HERE, "corpus", "fuzz_inspect")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i, seed in enumerate(seeds()):
        with open(os.path.join(folder, "seed%02d" % i), "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
