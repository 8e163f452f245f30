#!/usr/bin/env python3
"""The same batch job in Python, line by line with the struct module: read a
line, parse it as a float, write the input and its single and double
patterns in hex. Standard input to standard output."""
import struct
import sys


def main():
    write = sys.stdout.write
    for line in sys.stdin:
        text = line.rstrip("\r\n")
        try:
            value = float(text)
        except ValueError:
            write(text + "\t\t\n")
            continue
        try:
            single = struct.pack(">f", value).hex().upper()
        except OverflowError:  # past the largest single: struct refuses, C would give infinity
            single = "FF800000" if value < 0 else "7F800000"
        write(text + "\t" + single + "\t" + struct.pack(">d", value).hex().upper() + "\n")


main()
