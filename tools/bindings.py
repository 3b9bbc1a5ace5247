#!/usr/bin/env python3
"""The language bindings, written from the interface's description.

    bindings.py python JSON OUT.py     the vornix package's generated part (ctypes)
    bindings.py lua JSON OUT.lua       the vornix module (LuaJIT FFI)
    bindings.py pascal JSON OUT.pas    the vornix unit (Free Pascal)

Each takes the hand-written part of its language from bindings/<language>/
where it has one; the generated files are never committed.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BINDINGS = os.path.join(os.path.dirname(HERE), "bindings")
HEADER_NOTE = "Generated from vornix-interface.json by tools/bindings.py; do not edit."


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def hand_written(language, name):
    with open(os.path.join(BINDINGS, language, name), encoding="utf-8") as f:
        return f.read()


def base_type(ctype):
    return ctype.replace("const ", "").rstrip("*").strip()


# ---- Python ------------------------------------------------------------------

PY_SCALARS = {"int": "ctypes.c_int", "unsigned int": "ctypes.c_uint", "float": "ctypes.c_float",
              "wchar_t": "ctypes.c_wchar"}


def py_type(a):
    kind = a["kind"]
    if kind == "text":
        return "Text"
    if kind == "wide text":
        return "ctypes.c_wchar_p"
    if kind == "handle":
        return a["handle"]
    if kind == "record":
        return a["record"]
    if kind in ("address", "array"):
        return "ctypes.POINTER(%s)" % (a.get("record") or a.get("handle") or PY_SCALARS[a["scalar"]])
    return PY_SCALARS[a["type"]]


def python(desc):
    out = ['"""The Vornix Engine from Python (ctypes): every function of libvornix with',
           "its argument and result types set, the records, handle types and named",
           "constants.", "", HEADER_NOTE, '"""',
           "import ctypes", "", "from ._base import (Handle, Text, bind, check_layout, library, record_methods,",
           "                    record_result, text_result)", ""]
    v = desc["version"]
    out.append("VERSION = (%d, %d, %d)" % (v["major"], v["minor"], v["patch"]))
    out.append("")
    out.append("# Handle types: a null handle is false and equal to None.")
    for h in desc["handles"]:
        out.append("class %s(Handle):" % h["name"])
        out.append('    """%s"""' % (h["doc"] or h["kind"]))
        out.append("")
    out.append("")
    for r in desc["records"]:
        out.append("class %s(*record_methods.get(%r, ()), ctypes.Structure):" % (r["name"], r["name"]))
        out.append('    """%s"""' % (r["doc"] or r["name"]))
        fields = ", ".join('("%s", %s)' % (f["name"], PY_SCALARS.get(f["type"], f["type"])) for f in r["fields"])
        out.append("    _fields_ = [%s]" % fields)
        out.append("")
        out.append("")
        out.append("check_layout(%s, %d, {%s})" % (r["name"], r["size"],
                   ", ".join('"%s": %d' % (f["name"], f["offset"]) for f in r["fields"])))
        out.append("")
    out.append("")
    group = None
    for c in desc["constants"]:
        if c["group"] != group:
            group = c["group"]
            out.append("")
            doc = next((g["doc"] for g in desc["constant_groups"] if g["name"] == group), "")
            if doc:
                out.append("# %s" % doc)
        out.append("%s = %d%s" % (c["name"], c["value"], ("  # " + c["doc"]) if c["doc"] else ""))
    out.append("")
    out.append("")
    for f in desc["functions"]:
        r = f["returns"]
        errcheck = None
        if r["kind"] == "void":
            restype = "None"
        elif r["kind"] == "text":
            restype, errcheck = "ctypes.c_char_p", "text_result"
        elif r["kind"] == "address":
            restype, errcheck = "ctypes.POINTER(%s)" % r["record"], "record_result(%s)" % r["record"]
        elif r["kind"] == "handle":
            restype = r["handle"]
        else:
            restype = PY_SCALARS[r["type"]]
        args = "[%s]" % ", ".join(py_type(a) for a in f["args"])
        doc = "%s(%s) -> %s. %s" % (f["name"], ", ".join(a["name"] for a in f["args"]), r["type"], f["doc"])
        out.append("%s = bind(%r, %s, %s, %r%s)" % (f["name"], f["name"], restype, args, doc,
                                                    (", " + errcheck) if errcheck else ""))
    out.append("")
    out.append("__all__ = [name for name in dir() if not name.startswith('_')]")
    out.append("")
    return "\n".join(out)

# ---- LuaJIT ------------------------------------------------------------------


def c_declaration(f):
    args = ", ".join("%s %s" % (a["type"], a["name"]) for a in f["args"]) or "void"
    return "%s %s(%s);" % (f["returns"]["type"], f["name"], args)


def c_records(desc):
    out = []
    for h in desc["handles"]:
        out.append("typedef struct %s* %s;" % (h["struct"], h["name"]))
    for r in desc["records"]:
        out.append("typedef struct %s { %s } %s;" % (
            r["name"], " ".join("%s %s;" % (f["type"], f["name"]) for f in r["fields"]), r["name"]))
    return out


def lua_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def lua(desc):
    v = desc["version"]
    out = ["-- The Vornix Engine from LuaJIT (FFI): local vornix = require(\"vornix\").",
           "-- " + HEADER_NOTE,
           'local ffi = require("ffi")',
           "local version = { %d, %d, %d }" % (v["major"], v["minor"], v["patch"]),
           "local cdef = [[", *c_records(desc)]
    for f in desc["functions"]:
        out.append(c_declaration(f))
    out.append("]]")
    out.append("-- Each record: its name, size and field offsets as C lays it out.")
    out.append("local records = {")
    for r in desc["records"]:
        out.append("  { %s, %d, { %s } }," % (lua_string(r["name"]), r["size"],
                   ", ".join("%s = %d" % (f["name"], f["offset"]) for f in r["fields"])))
    out.append("}")
    out.append("local constants = {")
    for c in desc["constants"]:
        out.append("  %s = %d,%s" % (c["name"], c["value"], ("  -- " + c["doc"]) if c["doc"] else ""))
    out.append("}")
    out.append("-- Each function: its name, the places of its wide-text arguments, whether it returns text.")
    out.append("local functions = {")
    for f in desc["functions"]:
        wide = [str(i + 1) for i, a in enumerate(f["args"]) if a["kind"] == "wide text"]
        out.append("  { %s, { %s }, %s }," % (lua_string(f["name"]), ", ".join(wide),
                                              "true" if f["returns"]["kind"] == "text" else "false"))
    out.append("}")
    out.append("")
    out.append(hand_written("lua", "vornix.lua"))
    return "\n".join(out)



def main():
    if len(sys.argv) != 4 or sys.argv[1] not in GENERATORS:
        sys.exit("usage: bindings.py python|lua|pascal JSON OUT")
    text = GENERATORS[sys.argv[1]](load(sys.argv[2]))
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(text)


GENERATORS = {"python": python, "lua": lua}

if __name__ == "__main__":
    main()
