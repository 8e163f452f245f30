#!/usr/bin/env python3
"""Reads quenvar.exe's PE headers, section table and imports, and fails when
any of the program's size, hardening or import promises regresses:

- PE32 for 32-bit x86, Windows GUI subsystem;
- at most 48 KiB;
- DYNAMIC_BASE, NX_COMPAT and NO_SEH set; relocations kept (.reloc present,
  RELOCS_STRIPPED clear); no section both writable and executable;
- no time stamp, and no build path left in the file;
- DLLs only Windows' own, USER32 only the dialog services in their "A" forms,
  COMCTL32 only its ordinal 17.

Usage: check_exe.py EXE [SOURCE_DIR] [BUILD_DIR]
"""
import struct
import sys

MAX_SIZE = 48 * 1024
ALLOWED_DLLS = {"KERNEL32.DLL", "USER32.DLL", "COMCTL32.DLL", "MSVCRT.DLL"}
USER32_ALLOWED = {
    "DialogBoxParamA", "EndDialog", "LoadIconA", "SendMessageA", "SendDlgItemMessageA",
    "SetDlgItemTextA", "GetDlgItemTextA", "GetDlgItemInt", "GetDlgItem", "SetWindowLongA",
    "CallWindowProcA", "LoadCursorA", "SetCursor", "MessageBeep", "MessageBoxA",
}
IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_FILE_32BIT_MACHINE = 0x0100
DLL_DYNAMIC_BASE = 0x0040
DLL_NX_COMPAT = 0x0100
DLL_NO_SEH = 0x0400
SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_WRITE = 0x80000000


def parse(data):
    """Returns the header fields, the sections and the imports of a PE32 file."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    machine, nsections, stamp, _, _, optsize, characteristics = struct.unpack_from("<HHIIIHH", data, pe + 4)
    opt = pe + 24
    magic = struct.unpack_from("<H", data, opt)[0]
    info = {
        "machine": machine, "stamp": stamp, "characteristics": characteristics, "magic": magic,
        "subsystem": struct.unpack_from("<H", data, opt + 68)[0],
        "dll_characteristics": struct.unpack_from("<H", data, opt + 70)[0],
    }
    ndirs = struct.unpack_from("<I", data, opt + 92)[0]
    dirs = [struct.unpack_from("<II", data, opt + 96 + 8 * i) for i in range(ndirs)]
    sections = []
    table = opt + optsize
    for i in range(nsections):
        raw = struct.unpack_from("<8sIIIIIIHHI", data, table + 40 * i)
        sections.append({"name": raw[0].rstrip(b"\0").decode("latin-1"), "vsize": raw[1], "va": raw[2],
                         "rawsize": raw[3], "rawptr": raw[4], "flags": raw[9]})

    def offset(rva):
        for s in sections:
            if s["va"] <= rva < s["va"] + max(s["vsize"], s["rawsize"]):
                return rva - s["va"] + s["rawptr"]
        raise ValueError("rva %x outside every section" % rva)

    def cstring(rva):
        start = offset(rva)
        return data[start:data.index(b"\0", start)].decode("latin-1")

    imports = {}
    import_rva = dirs[1][0] if ndirs > 1 else 0
    if import_rva:
        pos = offset(import_rva)
        while True:
            lookup, _, _, name_rva, thunk = struct.unpack_from("<IIIII", data, pos)
            if name_rva == 0:
                break
            names = []
            entry = offset(lookup or thunk)
            while True:
                value = struct.unpack_from("<I", data, entry)[0]
                if value == 0:
                    break
                names.append(("#%d" % (value & 0xFFFF)) if value & 0x80000000 else cstring(value + 2))
                entry += 4
            imports[cstring(name_rva).upper()] = names
            pos += 20
    info["reloc_dir"] = dirs[5] if ndirs > 5 else (0, 0)
    return info, sections, imports


def problems(path, data, forbidden_strings):
    info, sections, imports = parse(data)
    found = []
    if info["magic"] != 0x10B or info["machine"] != 0x14C:
        found.append("not PE32 for i386 (magic %#x, machine %#x)" % (info["magic"], info["machine"]))
    if info["subsystem"] != 2:
        found.append("subsystem %d, not Windows GUI (2)" % info["subsystem"])
    if len(data) > MAX_SIZE:
        found.append("%d bytes, more than %d" % (len(data), MAX_SIZE))
    for flag, name in ((DLL_DYNAMIC_BASE, "DYNAMIC_BASE"), (DLL_NX_COMPAT, "NX_COMPAT"), (DLL_NO_SEH, "NO_SEH")):
        if not info["dll_characteristics"] & flag:
            found.append(name + " not set")
    if info["characteristics"] & IMAGE_FILE_RELOCS_STRIPPED:
        found.append("relocations stripped")
    if info["reloc_dir"][1] == 0 or not any(s["name"] == ".reloc" for s in sections):
        found.append("no .reloc section / relocation directory")
    for s in sections:
        if s["flags"] & SCN_MEM_WRITE and s["flags"] & SCN_MEM_EXECUTE:
            found.append("section %s is writable and executable" % s["name"])
    if info["stamp"] != 0:
        found.append("time stamp %#x set" % info["stamp"])
    for dll, names in imports.items():
        if dll not in ALLOWED_DLLS:
            found.append("imports from %s: %s" % (dll, ", ".join(names)))
    extra_user = sorted(set(imports.get("USER32.DLL", [])) - USER32_ALLOWED)
    if extra_user:
        found.append("USER32 imports beyond the dialog services: " + ", ".join(extra_user))
    if "USER32.DLL" not in imports:
        found.append("no USER32 imports at all")
    if imports.get("COMCTL32.DLL") != ["#17"]:
        found.append("COMCTL32 imports %s, not only ordinal 17" % imports.get("COMCTL32.DLL"))
    for text in forbidden_strings:
        if text and text.encode() in data:
            found.append("the build path %r is inside the file" % text)
    return found, info, sections, imports


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    path = argv[1]
    with open(path, "rb") as f:
        data = f.read()
    found, info, sections, imports = problems(path, data, argv[2:])
    print("%s: %d bytes; sections %s; DllCharacteristics %#06x" % (
        path, len(data), " ".join(s["name"] for s in sections), info["dll_characteristics"]))
    for dll, names in sorted(imports.items()):
        print("  %s: %s" % (dll, " ".join(names)))
    for p in found:
        print("FAIL: " + p)
    print("%d passed, %d failed" % (0 if found else 1, 1 if found else 0))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
