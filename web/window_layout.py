#!/usr/bin/env python3
"""Writes the page's copy of the converter dialog as a JavaScript module.

The window's template (res/quenvar.rc, with the identifiers of res/resource.h)
is the one description of its controls: their texts, identifiers, styles and
places in dialog units, in the template's order, which is the tab order. The
page builds its window from what this writes, so the two cannot drift apart.

    window_layout.py RC_FILE OUT_JS HEADER...

The headers (res/resource.h, the generated version header) give the
identifiers and the caption's text.
"""
import json
import re
import sys

KINDS = {"QUENVAR_BUTTON": "button", "QUENVAR_EDIT": "edit", "QUENVAR_STATIC": "static"}


def read_defines(path):
    defines = {}
    for line in open(path, encoding="utf-8"):
        match = re.match(r"\s*#define\s+(\w+)\s+(.+?)\s*$", line)
        if match:
            defines[match.group(1)] = match.group(2)
    return defines


def split_row(row):
    """Splits a CONTROL row at the commas outside quotes."""
    parts, current, quoted = [], "", False
    for ch in row:
        if ch == '"':
            quoted = not quoted
        if ch == "," and not quoted:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    parts.append(current.strip())
    return parts


def text_of(token, defines):
    if token.startswith('"'):
        return json.loads(token)
    value = defines.get(token, token)
    return json.loads(value) if value.startswith('"') else value


def main(rc_path, out_path, *header_paths):
    defines = {}
    for header_path in header_paths:
        defines.update(read_defines(header_path))
    defines.update(read_defines(rc_path))
    dialog = None
    controls = []
    in_dialog = False
    for line in open(rc_path, encoding="utf-8"):
        line = line.strip()
        match = re.match(r"IDD_CONVERTER\s+DIALOG\s+(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if match:
            dialog = {"width": int(match.group(3)), "height": int(match.group(4))}
            in_dialog = True
        elif in_dialog and line.startswith("CAPTION"):
            dialog["caption"] = text_of(line[len("CAPTION"):].strip(), defines)
        elif in_dialog and line.startswith("CONTROL"):
            text, ident, kind, style, x, y, w, h = split_row(line[len("CONTROL"):])
            styles = []
            for flag in style.split("|"):
                flag = flag.strip()
                styles += ["WS_CHILD", "WS_VISIBLE"] if flag == "QUENVAR_CHILD" else [flag]
            icon = "SS_ICON" in styles
            controls.append({
                "id": int(defines.get(ident, ident)),
                "kind": KINDS[kind],
                "text": "" if icon else text_of(text, defines),
                "styles": styles,
                "x": int(x), "y": int(y), "w": int(w), "h": int(h),
            })
        elif in_dialog and line == "END":
            break
    if dialog is None or not controls:
        sys.exit(f"{rc_path}: no converter dialog found")
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("// Written by web/window_layout.py from the window's template; do not edit.\n")
        out.write("export const kDialog = " + json.dumps(dialog, ensure_ascii=False) + ";\n")
        out.write("export const kControls = [\n")
        for control in controls:
            out.write("  " + json.dumps(control, ensure_ascii=False) + ",\n")
        out.write("];\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
