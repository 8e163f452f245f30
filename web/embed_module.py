#!/usr/bin/env python3
"""Writes quenvar.wasm.js: the module's bytes in base64, for a page opened
from a local file, where the browser lets a script run but fetches nothing.

    embed_module.py MODULE_WASM OUT_JS
"""
import base64
import sys


def main(module, out):
    data = base64.b64encode(open(module, "rb").read()).decode("ascii")
    with open(out, "w", encoding="ascii") as handle:
        handle.write("// Written by web/embed_module.py from quenvar.wasm; do not edit.\n")
        handle.write(f"globalThis.quenvarModule = '{data}';\n")


if __name__ == "__main__":
    main(*sys.argv[1:3])
