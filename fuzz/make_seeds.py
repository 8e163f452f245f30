#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the texts and patterns whose neighbourhoods matter: the table
cases of the readers and the writer, the rounding boundaries of binary64 and
of six decimals, texts of 800 and more digits, and command sequences that
reach every row of the command table. Run it again after changing a list;
it replaces the corpora it writes.
"""
import os
import shutil
import struct
from decimal import Decimal, getcontext

getcontext().prec = 2000
HERE = os.path.dirname(os.path.abspath(__file__))


def bits_of(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def double_of(bits):
    return struct.unpack('<d', struct.pack('<Q', bits))[0]


def exact(bits):
    """The exact decimal value of a finite binary64 pattern."""
    return Decimal(double_of(bits))


def midpoint(bits):
    """The exact decimal midpoint between bits and the next pattern up."""
    return (exact(bits) + exact(bits + 1)) / 2


def plain(d):
    """A Decimal written without an exponent."""
    return format(d, 'f')


def write_corpus(target, seeds):
    folder = os.path.join(HERE, 'corpus', target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, 'seed%02d' % i), 'wb') as f:
            f.write(seed)


def parse_decimal_seeds():
    texts = [
        '3.141', '100', '0.1', '1.5', '.15e1', '1.5.3', '12,5', '', '.', '-', 'e5', 'inf', '-0',
        '-2.5', '5d2', '16777217', '1.#INF00', '-1.#IND00', '3.4028235e38', '3.4028236e38',
        '9' * 41, '1.8e308', '-1e400', '1e-45', '7e-46', '1e-400', '1.00000005960464477550',
        ' \t\n\v\f\r-12.5e-1x', '+-1', '5e', '5e+', '5E-', '1+2', '0x1p3', 'nan', '+.5D+3',
        '-00000.0000e99999999999999999999', '1e99999999999999999999', '1e-99999999999999999999',
        '2.4703282292062327e-324', '2.4703282292062328e-324', '4.9406564584124654e-324',
        '2.2250738585072011e-308', '2.2250738585072014e-308', '1.7976931348623157e308',
        '1.7976931348623158e308', '1.7976931348623159e308', '9007199254740993',
        '12345678901234567890', '1234567890123456789012345e-10', '0.' + '0' * 330 + '1e330',
    ]
    seeds = [t.encode('latin-1') for t in texts]
    seeds.append(b'7\x80e5')
    seeds.append(b'1\x00' + b'5' * 20)
    # Exact midpoints: between 1 and the next double (ties to even stays at
    # 1), with a digit far behind that breaks the tie, and the longest kind,
    # between the largest denormals (767 significant digits).
    one_up = plain(midpoint(bits_of(1.0)))
    seeds.append(one_up.encode())
    seeds.append((one_up + '0' * 800 + '1').encode())
    big_denormal = plain(midpoint(0x000FFFFFFFFFFFFE))
    seeds.append(big_denormal.encode())
    seeds.append(('-' + big_denormal + '0' * 100 + '1e0').encode())
    # Half-way between DBL_MAX and 2^1024: the overflow threshold, which ties
    # to infinity; just below it, DBL_MAX.
    overflow = Decimal(2) ** 1024 - Decimal(2) ** 970
    seeds.append(plain(overflow).encode())
    seeds.append((plain(overflow - Decimal(2) ** 900) + 'e0').encode())
    seeds.append(('1' * 900).encode())
    seeds.append(('9' * 800 + 'e-800').encode())
    # Half the smallest denormal ties to zero; anything above it reads as the
    # smallest denormal. Written with 1000 leading zeros put back by the exponent.
    half_min = plain(Decimal(2) ** -1075)
    seeds.append(half_min.encode())
    seeds.append(('0.' + '0' * 1000 + half_min[2:] + '1e1000').encode())
    # For the single: its overflow threshold (half-way from its largest
    # finite value to 2^128), the smallest single denormal and its half, and
    # the normal range's lower edge.
    seeds += [t.encode() for t in (
        '3.4028235677973366e38', '3.4028235677973362e38', '1.4012984643248170e-45', '7.0064923216240854e-46',
        '7.0064923216240862e-46', '1.1754942807573643e-38', '-1.1754943508222875e-38')]
    return seeds


def hex_reader_seeds():
    texts = [
        '40490625', '', '-1', '-0x7', '-FFFFFFFF', '12G4', '0x', '0X1f', ' \t+0xABCDEF12', 'FFFFFFFFF',
        '100000000', '-0x100000000', '0xx1', '+-1', 'G', '7F800001', 'FFC00000', 'FFC00001', '80000001',
        '7F7FFFFF', '3C000000', '00000001', '0x0x12', '-0', 'ffffffff', 'fedcba98', '0' * 60 + '1',
        'F' * 200, '\v\f\r 0XdeadBEEF tail',
    ]
    seeds = [t.encode('latin-1') for t in texts]
    seeds += [b'\x80FF', b'12\xff34', b'A\x00BC']
    return seeds


def format_fixed_seeds():
    values = [
        0.0, -0.0, 1.0, -1.0, 0.5, 0.0078125, 3.141, 0.1, 0.3, 5e-7, 4.9999999999999998e-7, 5.0000000000000008e-7,
        2.0 ** -24, 2.0 ** -25, 0.9999995, 0.99999949999999994, 0.99999994039535522, 999999.9999995,
        9999999.99999995, 1e16, 99999999999999984.0, 1e17, 2.0 ** 56, 2.0 ** 57, 123456789012345678.0,
        9999999980506447872.0, 3.4028234663852886e38, 1.7976931348623157e308, -1.7976931348623157e308,
        2.2250738585072014e-308, 5e-324, -5e-324,
    ]
    seeds = [struct.pack('<d', v) for v in values]
    specials = [0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000, 0xFFF8000000000000,
                0xFFF8000000000001, 0x7FF0000000000001, 0xFFFFFFFFFFFFFFFF, 0x7FF4000000000000]
    seeds += [struct.pack('<Q', b) for b in specials]
    # The ninth byte folds the exponent into the range where digits show.
    seeds += [struct.pack('<Qb', bits_of(x), 1) for x in (1.5, 12345.678901234567, 0.000123456789)]
    seeds.append(b'\x01')  # short inputs: the missing bytes are zero
    return seeds


def form_seeds():
    # Records: 00-7F a command from the table (index = op & 0x0F: 0:1 1:2
    # 2:1003 3:1004 4:1005 5:1008 6:1009 7:1010 8:0 9:1000 ...), 0x10 adds a
    # notification code; 80-BF a raw four-byte identifier; C0+slot a text up
    # to 00; E0+slot a long text (three length bytes, then the pattern).
    def text(slot, t):
        return bytes([0xC0 + slot]) + t + b'\x00'

    def long_text(slot, length, pattern):
        return bytes([0xE0 + slot]) + length.to_bytes(3, 'little') + pattern + b'\x00'

    cmd = {1: 0, 2: 1, 1003: 2, 1004: 3, 1005: 4, 1008: 5, 1009: 6, 1010: 7, 0: 8, 1000: 9, 1002: 11}
    c = lambda ident: bytes([cmd[ident]])
    seeds = [
        b'', c(1003), c(1004), c(1008), c(1009), c(1005) + c(1010), c(1) + c(1003), c(2),
        text(0, b'1.5') + c(1003) + c(1004),
        text(0, b'') + c(1003) + text(1, b'') + c(1004) + text(3, b'') + c(1008) + text(4, b'') + c(1009),
        text(1, b'7F800000') + c(1004) + c(1003),
        text(1, b'FFC00000') + c(1004) + text(1, b'7F800001') + c(1004),
        text(3, b'4294967296') + c(1008) + text(3, b'  007') + c(1008) + c(1009),
        text(4, b'FFFFFFFF') + c(1009) + text(4, b'123456789ABC') + c(1009),
        text(0, b'1' + b'0' * 97 + b'5e3') + c(1003),
        text(0, b'-' + b'9' * 200) + c(1003),
        text(2, b'edited') + c(1004) + c(1000) + c(1002) + c(1003),
        long_text(0, 100000, b'9') + c(1003),
        long_text(1, 100000, b' ') + c(1004),
        long_text(3, 100000, b'1') + c(1008),
        long_text(4, 100000, b'F') + c(1009),
        long_text(2, 99999, b'\xff\x01') + c(1004) + c(1003),
        bytes([0x12, 0x00, 0x03]) + bytes([0x16, 0x00, 0x10]),  # 1003 and 1009 with notification codes
        bytes([0x80]) + (0x03001009).to_bytes(4, 'little'),
        bytes([0x80]) + (1011).to_bytes(4, 'little') + bytes([0x80]) + (0xFFFF).to_bytes(4, 'little'),
        bytes([0x80]) + (0x00010002).to_bytes(4, 'little'),
        text(0, b'\x80\xa0\xfe3.14') + c(1003) + text(1, b'-0x0000003') + c(1004),
    ]
    return seeds


def main():
    write_corpus('fuzz_parse_decimal', parse_decimal_seeds())
    write_corpus('fuzz_hex_readers', hex_reader_seeds())
    write_corpus('fuzz_format_fixed', format_fixed_seeds())
    write_corpus('fuzz_form', form_seeds())


if __name__ == '__main__':
    main()
