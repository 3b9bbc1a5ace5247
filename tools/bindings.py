#!/usr/bin/env python3
"""The language bindings, written from the interface's description.

    bindings.py python JSON OUT.py     the vornix package's generated part (ctypes)
    bindings.py lua JSON OUT.lua       the vornix module (LuaJIT FFI)
    bindings.py pascal JSON OUT.pas    the vornix unit (Free Pascal)

Each takes the hand-written part of its language from bindings/<language>/
where it has one; the generated files are never committed.
"""
import itertools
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


def headed(items, key, head):
    """Each item with the lines that go before it: head(k) before the first
    of each run of items of the same key k, nothing before the others."""
    for k, run in itertools.groupby(items, key):
        lines = head(k)
        for item in run:
            yield lines, item
            lines = []


def grouped_constants(desc, comment):
    """Each constant with the lines before it: before the first of a group a
    blank line and the group's comment (when it has one)."""
    docs = {g["name"]: g["doc"] for g in desc["constant_groups"]}
    return headed(desc["constants"], lambda c: c["group"],
                  lambda g: [""] + ([comment(docs[g])] if docs.get(g) else []))


def by_family(desc, heading):
    """Each function with, before the first of a family, a blank line and heading(family)."""
    return headed(desc["functions"], lambda f: f["family"], lambda fam: ["", heading(fam)])


# ---- Python ------------------------------------------------------------------

PY_SCALARS = {"int": "ctypes.c_int", "unsigned int": "ctypes.c_uint", "float": "ctypes.c_float",
              "wchar_t": "ctypes.c_wchar"}


def py_type(a):
    return language_type(a, PY_SCALARS, "Text", "ctypes.c_wchar_p", "ctypes.POINTER(%s)")


def python(desc):
    out = ['"""The Vornix Engine from Python (ctypes): every function of libvornix with',
           "its argument and result types set, the records, handle types and named",
           "constants.", "", HEADER_NOTE, '"""',
           "import ctypes", "import sys", "", "from ._base import (Handle, Text, bind, check_layout, library, record_methods,",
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
    for head, c in grouped_constants(desc, "# %s".__mod__):
        out += head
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
        line = "%s = bind(%r, %s, %s, %r, %s, %r)" % (f["name"], f["name"], restype, args, doc,
                                                     errcheck, tuple(names))
        # A function the Windows DLL leaves out is bound elsewhere only.
        out.append(line if f["windows"] else 'if sys.platform != "win32":\n    ' + line)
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
    for head, c in grouped_constants(desc, lambda doc: "  " + pascal_comment(doc)):
        out += head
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
    overloads = []
    for head, f in by_family(desc, pascal_comment):
        out += head
        types = [pascal_type(a) for a in f["args"]]
        wide = any(a["kind"] == "wide text" for a in f["args"])
        out.append(pascal_comment(f["doc"]))
        if not f["windows"]:
            out.append("{$ifndef WINDOWS} { not in the Windows DLL }")
        out.append(pascal_header(f, types) + " cdecl; external 'vornix' name '%s';%s" % (f["name"], " overload;" if wide else ""))
        if not f["windows"]:
            out.append("{$endif}")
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
    for head, f in by_family(desc, "        // ---- %s".__mod__):
        out += head + cs_function(f, enums)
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
    doc = "        /// <summary>%s%s</summary>" % (cs_comment(f["doc"]), "" if f["windows"] else
                                                 " Not in the Windows DLL: use it on Linux only.")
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


# ---- Gambas (gbs3) -------------------------------------------------------------

GAMBAS_RESERVED = set("""and as append begin byref case catch class close const continue copy create debug dec default
dim do each else end endif enum error event exec export extern false fast finally for function goto if in inc
input is kill library like line link lock loop me mod move new next not null of open optional or output print
private procedure property public quit raise random read repeat return select shell static step stop struct sub
super then throw to true try type until use wait watch while with write xor left right mid len string
size""".split())
GAMBAS_SCALARS = {"int": "Integer", "unsigned int": "Integer", "float": "Single"}
GAMBAS_READ = {"int": "Integer@", "unsigned int": "Integer@", "float": "Single@"}
GAMBAS_LIBRARY = '"libvornix:1"'
# gbs3 runs a script in a folder of its own: the functions that start an
# engine first go back to the folder the script was started in, where the
# program's relative file names lead.
GAMBAS_STARTS = ("StartEngine", "StartSoundEngine")


def gambas_name(name):
    return name + "_" if name.lower() in GAMBAS_RESERVED else name


def gambas_comment(text):
    return "' " + text


def gambas_copy_out(record, desc, source, target, base="0"):
    """Lines that copy a record at the address source (plus base) into the
    structure target, field by field as C lays it out."""
    records = {r["name"]: r for r in desc["records"]}
    out = []
    for f in records[record]["fields"]:
        at = "%s + %d" % (base, f["offset"]) if base != "0" else str(f["offset"])
        if f["type"] in records:
            out += gambas_copy_out(f["type"], desc, source, "%s.%s" % (target, f["name"]), at)
        else:
            out.append("  %s.%s = %s(%s + %s)" % (target, f["name"], GAMBAS_READ[f["type"]], source, at))
    return out


def gambas_nested(record, desc):
    return any(f["type"] not in GAMBAS_SCALARS for r in desc["records"] if r["name"] == record for f in r["fields"])


def gambas(desc):
    v = desc["version"]
    out = [gambas_comment("The Vornix Engine from Gambas (gbs3): Include \"vornix.gbs\" in a script, then call"),
           gambas_comment("the functions by name. " + HEADER_NOTE), ""]
    for key in ("major", "minor", "patch"):
        out.append("Public Const VORNIX_VERSION_%s As Integer = %d" % (key.upper(), v[key]))
    for head, c in grouped_constants(desc, gambas_comment):
        out += head
        value = c["value"] - (1 << 32) if c["value"] >= 1 << 31 else c["value"]
        note = c["doc"] + (" " if c["doc"] else "") + ("(%s as unsigned)" % hex(c["value"]) if value != c["value"] else "")
        out.append("Public Const %s As Integer = %d%s" % (c["name"], value, ("  " + gambas_comment(note)) if note else ""))
    for r in desc["records"]:
        out.append("")
        if r["doc"]:
            out.append(gambas_comment(r["doc"]))
        out.append("Public Struct %s" % r["name"])
        for f in r["fields"]:
            t = GAMBAS_SCALARS.get(f["type"]) or "Struct " + f["type"]
            out.append("  %s As %s" % (f["name"], t))
        out.append("End Struct")
    for head, f in by_family(desc, lambda fam: gambas_comment("---- " + fam)):
        out += head + gambas_function(f, desc)
    out += ["", hand_written("gambas", "vornix.gbs").rstrip("\n"), ""]
    return "\n".join(out)


def gambas_function(f, desc):
    """The Extern declaration of one function and, where an argument or the
    result needs converting, the Public routine of the same name around it."""
    params, inner, call, before, after = [], [], [], [], []
    converted = f["name"] in GAMBAS_STARTS
    for a in f["args"]:
        name, kind = gambas_name(a["name"]), a["kind"]
        if kind == "handle":
            t = "Pointer"
        elif kind in ("flag", "int flag"):
            t = "Boolean"
        elif kind == "text":
            t = "String"
        elif kind == "wide text":
            params.append("%s As String" % name)
            inner.append("%s As String" % name)
            call.append("WideText(%s)" % name)
            converted = True
            continue
        elif kind == "record":
            # A Vec3 by value: on x86-64 its X and Y travel in one SSE
            # register (as the bits of one Float), Z in the next.
            params.append("%s As %s" % (name, a["record"]))
            inner += ["%sXY As Float" % name, "%sZ As Single" % name]
            call += ["TwoSingles(%s.X, %s.Y)" % (name, name), "%s.Z" % name]
            converted = True
            continue
        elif kind == "array":
            t = "Pointer"
        elif kind == "address" and a.get("record") and not gambas_nested(a["record"], desc):
            t = a["record"]
        elif kind == "address" and a.get("record"):
            # Gambas lays a structure inside a structure out on 8 bytes: a
            # record of records is copied out of the library's layout.
            if a["direction"] == "in":
                raise ValueError("%s: a record of records given to read" % f["name"])
            size = next(r["size"] for r in desc["records"] if r["name"] == a["record"])
            params.append("%s As %s" % (name, a["record"]))
            inner.append("%s As Pointer" % name)
            call.append("%sAt" % name)
            before.append("  Dim %sAt As Pointer = Alloc(%d)" % (name, size))
            after += gambas_copy_out(a["record"], desc, name + "At", name)
            after.append("  Free(%sAt)" % name)
            converted = True
            continue
        elif kind == "address":
            # A variable the function writes (or reads and writes): ByRef.
            scalar = "Pointer" if a.get("handle") else GAMBAS_SCALARS[a["scalar"]]
            size = 8 if a.get("handle") else 4
            params.append("ByRef %s As %s" % (name, scalar))
            inner.append("%s As Pointer" % name)
            call.append("%sAt" % name)
            before.append("  Dim %sAt As Pointer = Alloc(%d)" % (name, size))
            # A number the function may leave untouched (an output it does
            # not write when it fails) starts as the variable's own value.
            if a["direction"] == "in out" or not a.get("handle"):
                before.append("  Dim %sStream As Stream" % name)
                before.append("  %sStream = Memory %sAt For Write" % (name, name))
                before.append("  Write #%sStream, %s As %s" % (name, name, scalar))
                before.append("  Close #%sStream" % name)
            after.append("  %s = %s@(%sAt)" % (name, scalar, name))
            after.append("  Free(%sAt)" % name)
            converted = True
            continue
        else:
            t = GAMBAS_SCALARS[a["type"]]
        params.append("%s As %s" % (name, t))
        inner.append("%s As %s" % (name, t))
        call.append(name)
    r = f["returns"]
    if r["kind"] == "void":
        result = None
    elif r["kind"] == "handle":
        result = "Pointer"
    elif r["kind"] == "text":
        result = "String"
    elif r["kind"] == "address":
        result, converted = r["record"], True
    elif r.get("truth"):
        result = "Boolean"
    else:
        result = GAMBAS_SCALARS[r["type"]]
    doc = gambas_comment(f["doc"])
    if not converted:
        return [doc, "Extern %s(%s)%s In %s" % (f["name"], ", ".join(params), " As " + result if result else "",
                                                GAMBAS_LIBRARY)]
    raw = "Pointer" if r["kind"] == "address" else result
    before = (["  UseStartingFolder()"] if f["name"] in GAMBAS_STARTS else []) + before
    lines = ["Extern _%s(%s)%s In %s Exec \"%s\"" % (f["name"], ", ".join(inner), " As " + raw if raw else "",
                                                   GAMBAS_LIBRARY, f["name"]), doc]
    if r["kind"] == "address":
        lines.append("Public Function %s(%s) As %s" % (f["name"], ", ".join(params), result))
        lines += before
        lines.append("  Dim at As Pointer = _%s(%s)" % (f["name"], ", ".join(call)))
        lines.append("  Dim record As New %s" % result)
        lines += after
        lines.append("  If at <> 0 Then")
        lines += ["  " + l for l in gambas_copy_out(result, desc, "at", "record")]
        lines.append("  Endif")
        lines.append("  Return record")
    elif result:
        lines.append("Public Function %s(%s) As %s" % (f["name"], ", ".join(params), result))
        lines += before
        lines.append("  Dim result As %s = _%s(%s)" % (result, f["name"], ", ".join(call)))
        lines += after
        lines.append("  Return result")
    else:
        lines.append("Public Sub %s(%s)" % (f["name"], ", ".join(params)))
        lines += before
        lines.append("  _%s(%s)" % (f["name"], ", ".join(call)))
        lines += after
    lines.append("End")
    return lines


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in GENERATORS:
        sys.exit("usage: bindings.py %s JSON OUT" % "|".join(GENERATORS))
    text = GENERATORS[sys.argv[1]](load(sys.argv[2]))
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(text)


GENERATORS = {"python": python, "lua": lua, "pascal": pascal, "csharp": csharp, "gambas": gambas}

if __name__ == "__main__":
    main()
