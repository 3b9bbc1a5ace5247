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
           "                    record_result, text_result, truth_result)", ""]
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
            if r.get("truth"):
                errcheck = "truth_result"
        args = "[%s]" % ", ".join(py_type(a) for a in f["args"])
        names = [a["name"] for a in f["args"]]
        doc = "%s(%s) -> %s. %s" % (f["name"], ", ".join(names), "bool" if r.get("truth") else r["type"], f["doc"])
        out.append("%s = bind(%r, %s, %s, %r, %s, %r)" % (f["name"], f["name"], restype, args, doc,
                                                         errcheck, tuple(names)))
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


LUA_CHECKS = {"handle": "handle", "int": "number", "unsigned": "number", "float": "number",
              "flag": "flag", "int flag": "flag", "wide text": "wide_text"}


LUA_RESERVED = set("""and break do else elseif end false for function goto if in local nil not or repeat
return then true until while""".split())


def lua_name(name):
    return name + "_" if name in LUA_RESERVED else name


def lua_argument(f, a):
    """An argument as the generated Lua passes it on: checked (and converted)
    by the module's helper for its kind, named in the message when wrong."""
    check = LUA_CHECKS.get(a["kind"])
    if not check:
        return lua_name(a["name"])
    wanted = (", " + a["handle"]) if check == "handle" else ""
    return "%s(%s%s, %s, %s)" % (check, lua_name(a["name"]), wanted, lua_string(f["name"]), lua_string(a["name"]))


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
    out.append("")
    out.append(hand_written("lua", "vornix.lua"))
    out.append("-- The handle types, as the checks name them.")
    for h in desc["handles"]:
        out.append('local %s = handle_type("%s")' % (h["name"], h["name"]))
    out.append("-- Every function, its arguments checked and converted (see above).")
    for f in desc["functions"]:
        names = [lua_name(a["name"]) for a in f["args"]]
        call = "lib.%s(%s)" % (f["name"], ", ".join(lua_argument(f, a) for a in f["args"]))
        r = f["returns"]
        if r["kind"] == "text":
            call = "text(%s)" % call
        elif r.get("truth"):
            call = "%s ~= 0" % call
        out.append("function M.%s(%s) return %s end" % (f["name"], ", ".join(names), call))
    out.append("")
    out.append("return M")
    out.append("")
    return "\n".join(out)


# ---- Free Pascal -------------------------------------------------------------

PASCAL_RESERVED = set("""and array as asm begin case class const constructor destructor div do downto else
end except exports file finalization finally for function generic goto if implementation in inherited
initialization inline interface is label library mod nil not object of on operator or out packed procedure
program property raise record repeat resourcestring result self set shl shr specialize string then threadvar
to try type unit until uses var while with xor""".split())
PASCAL_SCALARS = {"int": "LongInt", "unsigned int": "LongWord", "float": "Single", "wchar_t": "VxWideChar"}


def pascal_name(name):
    return name + "_" if name.lower() in PASCAL_RESERVED else name


def pascal_type(a):
    return language_type(a, PASCAL_SCALARS, "PAnsiChar", "PVxWideChar", "P%s")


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
    elif r.get("truth"):
        result = "LongBool"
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
    out += ["", "type",
            "  { wchar_t: UTF-16 on Windows, UCS-4 elsewhere. }",
            "{$ifdef WINDOWS}",
            "  VxWideChar = WideChar;", "  VxWideString = UnicodeString;",
            "{$else}",
            "  VxWideChar = UCS4Char;", "  VxWideString = UCS4String;",
            "{$endif}",
            "  PVxWideChar = ^VxWideChar;"]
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
                "PVxWideChar(WideText(%s))" % pascal_name(a["name"]) if a["kind"] == "wide text" else pascal_name(a["name"])
                for a in f["args"]))
            body = ("Result := " if header.startswith("function") else "") + call + ";"
            out.append(header + " overload;")
            overloads.append("%s\nbegin\n  %s\nend;\n" % (header, body))
    out += ["",
            "{ Wide text from a Pascal string, ending with 0: UCS-4, or UTF-16 where wchar_t is 2 bytes. }",
            "function WideText(const text: UnicodeString): VxWideString;",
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



# ---- C# (Mono, .NET) -----------------------------------------------------------

CS_RESERVED = set("""abstract as base bool break byte case catch char checked class const continue decimal default
delegate do double else enum event explicit extern false finally fixed float for foreach goto if implicit in int
interface internal is lock long namespace new null object operator out override params private protected public
readonly ref return sbyte sealed short sizeof stackalloc static string struct switch this throw true try typeof uint
ulong unchecked unsafe ushort using virtual void volatile while""".split())
CS_SCALARS = {"int": "int", "unsigned int": "uint", "float": "float"}


def cs_name(name):
    return "@" + name if name in CS_RESERVED else name


def cs_member(name, prefix):
    """VX_KEY_ESCAPE in the group of VX_KEY_ -> Escape; VX_KEY_0 -> Key0."""
    rest = name[len(prefix):] if name.startswith(prefix) else name
    words = "".join(w.capitalize() for w in rest.split("_") if w)
    if not words or words[0].isdigit():
        words = prefix.rstrip("_").split("_")[-1].capitalize() + words
    return words


def cs_enums(desc):
    """Each group of two or more constants as an enum: its C# name (the
    group's name without Vornix), the prefix its members share, the members."""
    enums = []
    for g in desc["constant_groups"]:
        members = [c for c in desc["constants"] if c["group"] == g["name"]]
        if len(members) < 2:
            continue
        prefix = os.path.commonprefix([c["name"] for c in members])
        prefix = prefix[:prefix.rfind("_") + 1]
        enums.append({"name": re.sub(r"^Vornix", "", g["name"]), "prefix": prefix, "doc": g["doc"], "members": members})
    return enums


def cs_enum_of(a, enums):
    """The enum an int argument takes, where its unit names the constants (VX_KEY_...)."""
    m = re.match(r"(VX_[A-Z]+_)\.\.\.", a.get("unit", ""))
    if a["kind"] == "int" and m:
        return next((e["name"] for e in enums if e["prefix"] == m.group(1)), None)
    return None


def cs_comment(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def csharp(desc):
    v = desc["version"]
    enums = cs_enums(desc)
    out = ["// The Vornix Engine from C# (Mono and .NET): using Vornix; ... Vx.StartEngine(...).",
           "// " + HEADER_NOTE,
           "using System;", "using System.Runtime.InteropServices;", "", "namespace Vornix", "{"]
    for h in desc["handles"]:
        out += ["    /// <summary>A handle: %s. Pointer-sized; the default value is none.</summary>" % cs_comment(h["doc"] or h["kind"]),
                "    [StructLayout(LayoutKind.Sequential)]",
                "    public struct %s : IEquatable<%s>" % (h["name"], h["name"]),
                "    {",
                "        readonly IntPtr value;",
                "        public %s(IntPtr value) { this.value = value; }" % h["name"],
                "        public IntPtr Value { get { return value; } }",
                "        public bool IsNull { get { return value == IntPtr.Zero; } }",
                "        public static readonly %s None = new %s(IntPtr.Zero);" % (h["name"], h["name"]),
                "        public bool Equals(%s other) { return value == other.value; }" % h["name"],
                "        public override bool Equals(object other) { return other is %s && Equals((%s)other); }" % (h["name"], h["name"]),
                "        public override int GetHashCode() { return value.GetHashCode(); }",
                "        public static bool operator ==(%s a, %s b) { return a.value == b.value; }" % (h["name"], h["name"]),
                "        public static bool operator !=(%s a, %s b) { return a.value != b.value; }" % (h["name"], h["name"]),
                "        public static bool operator true(%s h) { return h.value != IntPtr.Zero; }" % h["name"],
                "        public static bool operator false(%s h) { return h.value == IntPtr.Zero; }" % h["name"],
                "        public static bool operator !(%s h) { return h.value == IntPtr.Zero; }" % h["name"],
                '        public override string ToString() { return "%s(" + (IsNull ? "null" : "0x" + value.ToString("x")) + ")"; }' % h["name"],
                "    }", ""]
    for r in desc["records"]:
        out.append("    /// <summary>%s</summary>" % cs_comment(r["doc"] or r["name"]))
        out.append("    [StructLayout(LayoutKind.Explicit, Size = %d)]" % r["size"])
        out.append("    public partial struct %s" % r["name"])
        out.append("    {")
        for f in r["fields"]:
            out.append("        [FieldOffset(%d)] public %s %s;" % (f["offset"], CS_SCALARS.get(f["type"], f["type"]), f["name"]))
        out.append("    }")
        out.append("")
    for e in enums:
        out.append("    /// <summary>%s</summary>" % cs_comment(e["doc"]))
        base = "uint" if any(c["type"] == "unsigned int" for c in e["members"]) else "int"
        out.append("    public enum %s : %s" % (e["name"], base))
        out.append("    {")
        for c in e["members"]:
            if c["doc"]:
                out.append("        /// <summary>%s</summary>" % cs_comment(c["doc"]))
            out.append("        %s = %d," % (cs_member(c["name"], e["prefix"]), c["value"]))
        out.append("    }")
        out.append("")
    grouped = {c["name"] for e in enums for c in e["members"]}
    out += ["    /// <summary>Every function of the library, and its other constants.</summary>",
            "    public static partial class Vx",
            "    {",
            "        const string Library = \"vornix\";",
            "        public static readonly Version Version = new Version(%d, %d, %d);" % (v["major"], v["minor"], v["patch"])]
    for c in desc["constants"]:
        if c["name"] not in grouped:
            ctype = "uint" if c["type"] == "unsigned int" else "int"
            out.append("        /// <summary>%s</summary>" % cs_comment(c["doc"]))
            out.append("        public const %s %s = %d;" % (ctype, cs_member(c["name"], "VX_"), c["value"]))
    out.append("")
    out.append("        // Each record's size and field offsets as C lays them out.")
    out.append("        static readonly object[] RecordLayouts = {")
    for r in desc["records"]:
        out.append("            typeof(%s), %d, new[] { %s }," % (r["name"], r["size"], ", ".join(
            '"%s", "%d"' % (f["name"], f["offset"]) for f in r["fields"])))
    out.append("        };")
    family = None
    for f in desc["functions"]:
        if f["family"] != family:
            family = f["family"]
            out += ["", "        // ---- %s" % family]
        out += cs_function(f, enums)
    out += ["    }", "", hand_written("csharp", "Vx.cs").rstrip("\n"), "}", ""]
    return "\n".join(out)


def cs_function(f, enums):
    """The DllImport of one function, and where its arguments or result need
    converting (wide text, text or a record's address returned), the public
    method that converts them around a private import."""
    params, inner, call = [], [], []
    converted = False
    for a in f["args"]:
        name, kind = cs_name(a["name"]), a["kind"]
        if kind == "handle":
            t = a["handle"]
        elif kind == "record":
            t = a["record"]
        elif kind in ("flag", "int flag"):
            t = "[MarshalAs(UnmanagedType.Bool)] bool"
        elif kind == "text":
            t = "[MarshalAs(UnmanagedType.LPStr)] string"
        elif kind == "wide text":
            params.append("string " + name)
            inner.append("byte[] " + name)
            call.append("WideText(%s)" % name)
            converted = True
            continue
        elif kind == "array":
            t = a["record"] + "[]"
        elif kind == "address" and a["direction"] == "in":
            # A record the function only reads is given by value.
            params.append("%s %s" % (a["record"], name))
            inner.append("ref %s %s" % (a["record"], name))
            call.append("ref " + name)
            converted = True
            continue
        elif kind == "address":
            target = a.get("record") or a.get("handle") or CS_SCALARS[a["scalar"]]
            t = ("out " if a["direction"] == "out" else "ref ") + target
        else:
            t = cs_enum_of(a, enums) or CS_SCALARS[a["type"]]
        params.append("%s %s" % (t, name))
        inner.append("%s %s" % (t, name))
        call.append(("out " if t.startswith("out ") else "ref " if t.startswith("ref ") else "") + name)
    r = f["returns"]
    attribute = ""
    if r["kind"] == "void":
        result = "void"
    elif r["kind"] == "handle":
        result = r["handle"]
    elif r["kind"] == "text":
        result, converted = "string", True
    elif r["kind"] == "address":
        result, converted = r["record"], True
    elif r.get("truth"):
        result, attribute = "bool", "[return: MarshalAs(UnmanagedType.Bool)] "
    else:
        result = CS_SCALARS[r["type"]]
    doc = "        /// <summary>%s</summary>" % cs_comment(f["doc"])
    dll = '        [DllImport(Library, CallingConvention = CallingConvention.Cdecl, EntryPoint = "%s")]' % f["name"]
    if not converted:
        return [doc, dll, "        %spublic static extern %s %s(%s);" % (attribute, result, f["name"], ", ".join(params))]
    raw = {"string": "IntPtr", "void": "void"}.get(result, result)
    if r["kind"] == "address":
        raw = "IntPtr"
    body = "_%s(%s)" % (f["name"], ", ".join(call))
    if r["kind"] == "text":
        body = "TextResult(%s)" % body
    elif r["kind"] == "address":
        body = "RecordResult<%s>(%s)" % (r["record"], body)
    return [dll, "        %sstatic extern %s _%s(%s);" % (attribute, raw, f["name"], ", ".join(inner)),
            doc, "        public static %s %s(%s) { %s%s; }" % (result, f["name"], ", ".join(params),
                                                           "" if result == "void" else "return ", body)]


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in GENERATORS:
        sys.exit("usage: bindings.py %s JSON OUT" % "|".join(GENERATORS))
    text = GENERATORS[sys.argv[1]](load(sys.argv[2]))
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(text)


GENERATORS = {"python": python, "lua": lua, "pascal": pascal, "csharp": csharp}

if __name__ == "__main__":
    main()
