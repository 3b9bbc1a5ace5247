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
import re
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


def language_type(a, scalars, text, wide, pointer):
    """An argument's type in a language: its scalars, its narrow and wide
    text types, and how it writes the address of a type."""
    kind = a["kind"]
    if kind == "text":
        return text
    if kind == "wide text":
        return wide
    if kind in ("handle", "record"):
        return a[kind]
    if kind in ("address", "array"):
        return pointer % (a.get("record") or a.get("handle") or scalars[a["scalar"]])
    return scalars[a["type"]]


# ---- Python ------------------------------------------------------------------

PY_SCALARS = {"int": "ctypes.c_int", "unsigned int": "ctypes.c_uint", "float": "ctypes.c_float",
              "wchar_t": "ctypes.c_wchar"}


def py_type(a):
    return language_type(a, PY_SCALARS, "Text", "ctypes.c_wchar_p", "ctypes.POINTER(%s)")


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
        out.append(f["declaration"])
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


# ---- Free Pascal -------------------------------------------------------------

PASCAL_RESERVED = set("""and array as asm begin case class const constructor destructor div do downto else
end except exports file finalization finally for function generic goto if implementation in inherited
initialization inline interface is label library mod nil not object of on operator or out packed procedure
program property raise record repeat resourcestring result self set shl shr specialize string then threadvar
to try type unit until uses var while with xor""".split())
PASCAL_SCALARS = {"int": "LongInt", "unsigned int": "LongWord", "float": "Single", "wchar_t": "UCS4Char"}


def pascal_name(name):
    return name + "_" if name.lower() in PASCAL_RESERVED else name


def pascal_type(a):
    return language_type(a, PASCAL_SCALARS, "PAnsiChar", "PUCS4Char", "P%s")


def pascal_header(f, types, overload=False):
    params = "; ".join("%s: %s" % (pascal_name(a["name"]), t) for a, t in zip(f["args"], types))
    params = "(%s)" % params if params else ""
    r = f["returns"]
    if r["kind"] == "void":
        return "procedure %s%s;" % (f["name"], params)
    if r["kind"] == "text":
        result = "PAnsiChar"
    elif r["kind"] == "handle":
        result = r["handle"]
    elif r["kind"] == "address":
        result = "P" + r["record"]
    else:
        result = PASCAL_SCALARS[r["type"]]
    return "function %s%s: %s;" % (f["name"], params, result)


def pascal_comment(text):
    return "{ %s }" % text.replace("{", "(").replace("}", ")")


def pascal(desc):
    v = desc["version"]
    out = [pascal_comment("The Vornix Engine from Free Pascal: uses vornix. " + HEADER_NOTE),
           "unit vornix;", "", "{$mode objfpc}{$H+}", "", "interface", "", "const"]
    for key in ("major", "minor", "patch"):
        out.append("  VORNIX_VERSION_%s = %d;" % (key.upper(), v[key]))
    group = None
    for c in desc["constants"]:
        if c["group"] != group:
            group = c["group"]
            doc = next((g["doc"] for g in desc["constant_groups"] if g["name"] == group), "")
            out.append("")
            if doc:
                out.append("  " + pascal_comment(doc))
        value = ("LongWord(%d)" if c["type"] == "unsigned int" else "%d") % c["value"]
        out.append("  %s = %s;%s" % (c["name"], value, (" " + pascal_comment(c["doc"])) if c["doc"] else ""))
    out += ["", "type"]
    for h in desc["handles"]:
        out.append("  T%s = record end;" % h["struct"])
        out.append("  %s = ^T%s; %s" % (h["name"], h["struct"], pascal_comment(h["doc"] or h["kind"])))
        out.append("  P%s = ^%s;" % (h["name"], h["name"]))
    for r in desc["records"]:
        out.append("")
        if r["doc"]:
            out.append("  " + pascal_comment(r["doc"]))
        out.append("  %s = packed record" % r["name"])
        at = 0
        for i, f in enumerate(r["fields"]):
            if f["offset"] > at:
                out.append("    _gap%d: array[0..%d] of Byte;" % (i, f["offset"] - at - 1))
            out.append("    %s: %s;" % (pascal_name(f["name"]), PASCAL_SCALARS.get(f["type"], f["type"])))
            at = f["offset"] + f["size"]
        if r["size"] > at:
            out.append("    _tail: array[0..%d] of Byte;" % (r["size"] - at - 1))
        out.append("  end;")
        out.append("  P%s = ^%s;" % (r["name"], r["name"]))
    out.append("")
    family = None
    overloads = []
    for f in desc["functions"]:
        if f["family"] != family:
            family = f["family"]
            out += ["", pascal_comment(family)]
        types = [pascal_type(a) for a in f["args"]]
        wide = any(a["kind"] == "wide text" for a in f["args"])
        out.append(pascal_comment(f["doc"]))
        out.append(pascal_header(f, types) + " cdecl; external 'vornix' name '%s';%s" % (f["name"], " overload;" if wide else ""))
        if wide:
            wtypes = ["const UnicodeString" if a["kind"] == "wide text" else t for a, t in zip(f["args"], types)]
            header = pascal_header(f, wtypes).replace("const UnicodeString", "UnicodeString")
            params = "; ".join(("const " if a["kind"] == "wide text" else "") + "%s: %s" % (pascal_name(a["name"]), t)
                               for a, t in zip(f["args"], [t.replace("const ", "") for t in wtypes]))
            header = re.sub(r"\(.*\)", "(%s)" % params, header, count=1)
            call = "%s(%s)" % (f["name"], ", ".join(
                "PUCS4Char(WideText(%s))" % pascal_name(a["name"]) if a["kind"] == "wide text" else pascal_name(a["name"])
                for a in f["args"]))
            body = ("Result := " if header.startswith("function") else "") + call + ";"
            out.append(header + " overload;")
            overloads.append("%s\nbegin\n  %s\nend;\n" % (header, body))
    out += ["",
            "{ Wide text from a Pascal string: UCS-4, ending with 0 (wchar_t is 4 bytes here). }",
            "function WideText(const text: UnicodeString): UCS4String;",
            "{ True for a null handle (0, none). }",
            "function IsNull(handle: Pointer): Boolean;",
            "function MakeVec3(x, y, z: Single): Vec3;",
            "operator + (const a, b: Vec3): Vec3;",
            "operator - (const a, b: Vec3): Vec3;",
            "operator * (const a: Vec3; k: Single): Vec3;",
            "operator = (const a, b: Vec3): Boolean;",
            "", "implementation", "", "uses math;", ""]
    for r in desc["records"]:
        out.append("{$if sizeof(%s) <> %d}{$error %s is not laid out as the library's}{$endif}" % (r["name"], r["size"], r["name"]))
    out.append("")
    out += overloads
    out.append(hand_written("pascal", "vornix.inc"))
    out += ["initialization",
            "  { The library's floating point may raise what C ignores: mask every FPU exception. }",
            "  SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);",
            "end.", ""]
    return "\n".join(out)



def main():
    if len(sys.argv) != 4 or sys.argv[1] not in GENERATORS:
        sys.exit("usage: bindings.py python|lua|pascal JSON OUT")
    text = GENERATORS[sys.argv[1]](load(sys.argv[2]))
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(text)


GENERATORS = {"python": python, "lua": lua, "pascal": pascal}

if __name__ == "__main__":
    main()
