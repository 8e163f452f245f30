#!/usr/bin/env python3
"""Joins the page's JavaScript modules into one script, js/quenvar.js.

The page's modules import each other by relative names ("./engine.js"); a
browser fetches them one import level at a time, and on a slow first load
each level costs a round trip. Joined, the page asks for one script. Each
module keeps its own scope: it becomes a function that returns its exports,
run once, in dependency order.

Only the forms the page's modules use are understood: one-line
"import { a, b } from './x.js';" and "export" before a function, class or
const declaration.

    bundle.py ENTRY_MODULE [MORE_MODULE_DIR...] OUT_JS
"""
import os
import re
import sys

IMPORT = re.compile(r"^import \{([^}]*)\} from '\./([\w.]+)';\s*$")
EXPORT = re.compile(r"^export (?:async )?(?:function\*? |class |const |let )(\w+)")


def find(name, folders):
    for folder in folders:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    sys.exit(f"bundle.py: no module {name} in {', '.join(folders)}")


def main(entry, *rest):
    *extra, out = rest
    folders = [os.path.dirname(os.path.abspath(entry))] + list(extra)
    order, seen = [], set()

    def visit(name, chain):
        if name in chain:
            sys.exit(f"bundle.py: modules import each other in a ring: {' -> '.join(chain + [name])}")
        if name in seen:
            return
        lines = open(find(name, folders), encoding="utf-8").read().split("\n")
        imports = [IMPORT.match(line) for line in lines]
        for match in imports:
            if match:
                visit(match.group(2), chain + [name])
        seen.add(name)
        order.append((name, lines))

    visit(os.path.basename(entry), [])
    names = {name: "module_" + re.sub(r"\W", "_", name[:-3]) for name, _ in order}
    # One classic script, not a module: a page opened from a local file may
    # run a classic script, but the browser refuses it any module.
    parts = ["// Written by web/bundle.py from the page's modules; do not edit.\n(() => {\n'use strict';\n"]
    for name, lines in order:
        body, exported = [], []
        for line in lines:
            match = IMPORT.match(line)
            if match:
                body.append(f"const {{{match.group(1)}}} = {names[match.group(2)]};")
                continue
            export = EXPORT.match(line)
            if export:
                exported.append(export.group(1))
                line = line[len("export "):]
            elif line.startswith("export "):
                sys.exit(f"bundle.py: {name}: an export this script does not understand: {line}")
            body.append(line)
        parts.append(f"// ---- {name}\nconst {names[name]} = (() => {{\n" + "\n".join(body) +
                     f"\nreturn {{ {', '.join(exported)} }};\n}})();\n")
    parts.append("})();\n")
    with open(out, "w", encoding="utf-8") as handle:
        handle.write("\n".join(parts))


if __name__ == "__main__":
    main(*sys.argv[1:])
