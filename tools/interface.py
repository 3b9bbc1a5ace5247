#!/usr/bin/env python3
"""The interface's one machine-readable description, read from engine/vornix.h.

    interface.py describe HEADER JSON [--layout-check C]
        writes the description (JSON) and, with --layout-check, a C file of
        static assertions that the build compiles against the header: every
        record's offsets and size, every constant's value and every
        function's type as this description gives them.
    interface.py exports JSON --version-script MAP --list TXT
        writes the linker version script and the export list ("Name VERSION"
        a line) from the description.

The header is read by this script's own reader, not the C preprocessor: it
holds plain declarations, one a line, and no function-like macros (the
reader refuses one). Each declaration's comment is the one right above it,
or the one above the run of declarations it belongs to; the tags at its end
say what each argument holds (see "tags" below).
"""
import argparse
import fnmatch
import json
import re
import sys

# Each family heading "Extensions" starts the next symbol version: the
# functions above the first are VORNIX_1, those after the first VORNIX_2,
# after the second VORNIX_3, and so on; each minor version of the interface
# adds one such block.
EXTENSIONS_MARKER = "Extensions"

SCALARS = {
    "int": {"size": 4, "kind": "int"},
    "unsigned int": {"size": 4, "kind": "unsigned"},
    "float": {"size": 4, "kind": "float"},
    "wchar_t": {"size": 4, "kind": "int"},
}


class HeaderError(Exception):
    pass


def one_line(text):
    return " ".join(text.split())


def comment_text(raw):
    """The words of a /* ... */ comment, without its stars."""
    body = raw[2:-2]
    lines = [re.sub(r"^\s*\*?\s?", "", line) for line in body.split("\n")]
    return one_line(" ".join(lines))


def comment_lines(raw):
    """A comment's lines without their stars, blank lines kept."""
    body = raw[2:-2].strip("\n")
    return "\n".join(re.sub(r"^\s*\* ?", "", line).rstrip() for line in body.split("\n")).strip()


def tokens(header):
    """The header as a list of (kind, text) items: comment, directive, code.
    Continued directive lines are joined."""
    items = []
    i, n = 0, len(header)
    code = []

    def flush():
        text = "".join(code).strip()
        if text:
            items.append(("code", text))
        code.clear()

    at_line_start = True
    while i < n:
        if header.startswith("/*", i):
            flush()
            end = header.index("*/", i) + 2
            items.append(("comment", header[i:end]))
            i = end
            at_line_start = False
            continue
        if header.startswith("//", i):
            i = header.index("\n", i)
            continue
        c = header[i]
        if at_line_start and c == "#":
            flush()
            j = i
            while True:
                k = header.find("\n", j)
                if k == -1:
                    k = n
                if header[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            directive = header[i:k].replace("\\\n", " ")
            # A comment on a directive's line is not part of it.
            m = re.search(r"/\*.*?\*/\s*$", directive)
            trailing = None
            if m:
                trailing = m.group(0).strip()
                directive = directive[: m.start()]
            items.append(("directive", one_line(directive)))
            if trailing:
                items.append(("trailing", trailing))
            i = k
            continue
        if c == "\n":
            at_line_start = True
            code.append(c)
            i += 1
            continue
        if not c.isspace():
            at_line_start = False
        code.append(c)
        if c in ";{}":
            flush()
        i += 1
    flush()
    return items


def parse_number(text):
    text = text.strip()
    m = re.fullmatch(r"(0[xX][0-9A-Fa-f]+|\d+)[uUlL]*", text)
    if not m:
        return None
    return int(m.group(1), 0)


def split_args(text):
    text = text.strip()
    if text in ("", "void"):
        return []
    return [a.strip() for a in text.split(",")]


def c_declarator(text):
    """'const Vec3* start' -> ('const Vec3*', 'start')."""
    m = re.fullmatch(r"(.*?[\s*])([A-Za-z_]\w*)", text.strip())
    if not m:
        raise HeaderError("cannot read the parameter '%s'" % text)
    ctype = re.sub(r"\s*\*", "*", one_line(m.group(1))).strip()
    return ctype, m.group(2)


# ---- tags --------------------------------------------------------------------

# Each declaration's comment ends with its tags: "@names tag" for every
# argument whose C type alone does not say what it holds (numbers, Vec3 and
# HitTriangle, by value or by address). names are the arguments, separated by
# commas, or a pattern with "*" (pos* for posX, posY, posZ); tag is one word
# of UNITS, "flag", "intflag" or a constant prefix ("VX_FOG" for VX_FOG_...).
# "@return truth" marks an int result that is a truth value (1 or 0).
# The prose before the tags is the documentation; the generator reads only the
# tags, and refuses a declaration whose arguments they do not classify.
UNITS = {
    "world": "world units",
    "world/ms": "world units per millisecond",
    "world/s": "world units per second",
    "world/s2": "world units per second per second",
    "world/px": "world units per pixel",
    "world/step": "world units per brightness step (0-255)",
    "1/world": "per world unit",
    "1/world2": "per square world unit",
    "deg": "degrees",
    "deg/width": "degrees per window width",
    "rad": "radians",
    "px": "pixels",
    "ms": "milliseconds",
    "bits": "bits",
    "0..255": "0-255 (low byte)",
    "0..1": "0.0-1.0",
    "factor": "factor",
    "dir": "direction",
    "1/s": "per second",
    "frames/s": "frames per second",
    "frame": "frame number",
    "count": "count",
    "index": "index",
    "id": "id",
    "unused": "not used",
}
KINDS = {"flag": "flag", "intflag": "int flag"}
TAGGED_RECORDS = ("Vec3", "HitTriangle")
TAG = re.compile(r"@([A-Za-z0-9_*,]+) (\S+)")


def needs_tag(a):
    """Whether an argument's C type leaves open what it holds."""
    if a["kind"] in ("int", "unsigned", "float"):
        return True
    if a["kind"] in ("record", "address"):
        return a.get("record") in TAGGED_RECORDS or "scalar" in a
    return False


def split_tags(doc):
    """A comment's prose and its tags: (prose, [(names, tag)])."""
    at = re.search(r"(?:^|\s)@", doc)
    if not at:
        return doc, []
    prose, rest = doc[: at.start()].strip(), doc[at.start():].strip()
    tags = []
    for part in re.split(r"\s+(?=@)", rest):
        m = TAG.fullmatch(part)
        if not m:
            raise HeaderError("cannot read the tag '%s'" % part)
        tags.append((m.group(1).split(","), m.group(2)))
    return prose, tags


def apply_tags(function, tags, constant_prefixes):
    """Sets each argument's kind and unit from the tags of its declaration;
    refuses a tag it cannot read and an argument it leaves unclassified."""
    name = function["name"]
    args = function["args"]
    tagged = {}
    # "@return truth": the int result is a truth value, 1 or 0.
    for names, tag in [t for t in tags if t[0] == ["return"]]:
        if tag != "truth" or function["returns"]["kind"] != "int":
            raise HeaderError("%s: @return %s: only an int result can be tagged, as truth" % (name, tag))
        function["returns"]["truth"] = True
    tags = [t for t in tags if t[0] != ["return"]]
    for names, tag in tags:
        for pattern in names:
            hits = [a for a in args if fnmatch.fnmatchcase(a["name"], pattern)]
            if not hits:
                raise HeaderError("%s: the tag @%s names no argument" % (name, pattern))
            for a in hits:
                if a["name"] in tagged:
                    raise HeaderError("%s: %s is tagged twice" % (name, a["name"]))
                if not needs_tag(a):
                    raise HeaderError("%s: %s (%s) needs no tag" % (name, a["name"], a["type"]))
                tagged[a["name"]] = tag
    for a in args:
        tag = tagged.get(a["name"])
        if tag is None:
            if needs_tag(a):
                raise HeaderError("%s: the argument %s (%s) has no tag: end the comment with "
                                  "'@%s UNIT' (the header's conventions list the tags)" % (name, a["name"], a["type"], a["name"]))
            continue
        a["tag"] = tag
        if tag in KINDS or re.fullmatch(r"VX_[A-Z0-9_]+", tag):
            if a["kind"] != "int":
                raise HeaderError("%s: %s is %s, but @%s is for int arguments" % (name, a["name"], a["type"], tag))
            if tag in KINDS:
                a["kind"] = KINDS[tag]
            elif tag + "_" not in constant_prefixes:
                raise HeaderError("%s: no constants are named %s_..." % (name, tag))
            else:
                a["unit"] = tag + "_..."
        elif tag in UNITS:
            a["unit"] = UNITS[tag]
        else:
            raise HeaderError("%s: %s is tagged '%s', which is no tag (the header's conventions list them)"
                              % (name, a["name"], tag))


# ---- the description ---------------------------------------------------------


def describe(header_text):
    items = tokens(header_text)
    version = {}
    handles = []
    handle_kind = {}
    records = []
    record_names = {}
    constants = []
    groups = []
    families = []
    functions = []
    family = None
    markers = 0  # the Extensions headings passed
    conditions = []  # the #if lines the declarations stand in
    pending = None  # the comment waiting for the next declaration
    run_doc = None  # the comment of the run of declarations under way

    def take_comment():
        nonlocal pending
        doc, pending = pending, None
        return doc

    def add_function(decl, doc):
        m = re.fullmatch(r"VX_API\s+(.+?)\s*\b([A-Za-z_]\w*)\s*\((.*)\)\s*;", one_line(decl))
        if not m:
            raise HeaderError("cannot read the declaration '%s'" % one_line(decl))
        rtype = re.sub(r"\s*\*", "*", m.group(1)).strip()
        name = m.group(2)
        args = []
        for raw in split_args(m.group(3)):
            ctype, aname = c_declarator(raw)
            args.append(argument(ctype, aname))
        for i, a in enumerate(args):
            # An array is followed by its length: keyMap, keyMapSize.
            if a["kind"] == "address" and i + 1 < len(args) and args[i + 1]["name"] == a["name"] + "Size":
                a["kind"] = "array"
                a["length"] = args[i + 1]["name"]
        text, tags = split_tags(doc or "")
        if text.startswith("Extension: "):
            text = text[len("Extension: "):]
            text = text[:1].upper() + text[1:]
        functions.append({
            "name": name,
            "family": family["name"] if family else "",
            "doc": text,
            # As C declares it, for the reference and the FFI declarations.
            "declaration": "%s %s(%s);" % (rtype, name, ", ".join(
                "%s %s" % (a["type"], a["name"]) for a in args) or "void"),
            "returns": returns(rtype),
            "args": args,
            "extension": markers > 0,
            "version": "VORNIX_%d" % (markers + 1),
            # Left out of the Windows DLL: declared under #ifndef _WIN32.
            "windows": "#ifndef _WIN32" not in conditions,
            "tags": tags,
        })

    def argument(ctype, name):
        a = {"name": name, "type": ctype}
        base = ctype.replace("const ", "").rstrip("*").strip()
        pointer = ctype.count("*")
        const = ctype.startswith("const ")
        if pointer == 0:
            if base in handle_kind:
                a.update(kind="handle", handle=base)
            elif base in record_names:
                a.update(kind="record", record=base)
            elif base in SCALARS:
                a["kind"] = SCALARS[base]["kind"]
            else:
                raise HeaderError("unknown type '%s' of %s" % (ctype, name))
            a["direction"] = "in"
            return a
        if base == "char" and const and pointer == 1:
            a.update(kind="text", direction="in")
            return a
        if base == "wchar_t" and const and pointer == 1:
            a.update(kind="wide text", direction="in")
            return a
        a["kind"] = "address"
        a["direction"] = "in" if const else ("out" if re.match(r"out[A-Z]", name) else "in out")
        if base in record_names:
            a["record"] = base
        elif base in handle_kind:
            a["handle"] = base
        elif base in SCALARS:
            a["scalar"] = base
        else:
            raise HeaderError("unknown type '%s' of %s" % (ctype, name))
        return a

    def returns(ctype):
        base = ctype.replace("const ", "").rstrip("*").strip()
        if ctype == "void":
            return {"type": "void", "kind": "void"}
        if ctype in SCALARS:
            return {"type": ctype, "kind": SCALARS[ctype]["kind"], "failure": 0.0 if ctype == "float" else 0}
        if ctype in handle_kind:
            return {"type": ctype, "kind": "handle", "handle": ctype, "failure": None}
        if ctype == "const char*":
            return {"type": ctype, "kind": "text", "failure": ""}
        if base in record_names and ctype.endswith("*"):
            return {"type": ctype, "kind": "address", "record": base, "failure": "a record of zeros"}
        raise HeaderError("unknown return type '%s'" % ctype)

    i = 0
    while i < len(items):
        kind, text = items[i]
        i += 1
        if kind == "comment":
            words = comment_text(text)
            if "doc" not in version and not families and not functions:
                # The header's own opening comment: what the interface is and its conventions.
                version["doc"] = comment_lines(text)
                continue
            m = re.fullmatch(r"-+ (.+?) -+", words)
            if m:
                title = m.group(1)
                if title == EXTENSIONS_MARKER:
                    markers += 1
                family = next((f for f in families if f["name"] == title), None)
                if family is None:
                    family = {"name": title, "doc": ""}
                    families.append(family)
                pending = run_doc = None
                continue
            pending = words
            run_doc = None
            continue
        if kind == "trailing":
            continue
        if kind == "directive":
            if re.match(r"#\s*if", text):
                conditions.append(re.sub(r"^#\s*", "#", text))
                continue
            if re.match(r"#\s*endif", text):
                conditions.pop()
                continue
            if re.match(r"#\s*el", text) and "_WIN32" in conditions[-1]:
                raise HeaderError("'%s' after '%s': declare what Windows lacks under #ifndef _WIN32 alone"
                                  % (text, conditions[-1]))
            if re.match(r"#\s*define [A-Za-z_]\w*\(", text):
                raise HeaderError("'%s': the header declares each function on its own line, "
                                  "and defines no function-like macros" % text)
            m = re.fullmatch(r"#\s*define ([A-Za-z_]\w*)\s+(.+)", text)
            if m and m.group(1).startswith("VORNIX_VERSION_"):
                version[m.group(1)[len("VORNIX_VERSION_"):].lower()] = parse_number(m.group(2))
                take_comment()
            elif m and parse_number(m.group(2)) is not None and m.group(1).startswith("VX_"):
                value_text = m.group(2).strip()
                doc = take_comment() or ""
                ctype = "unsigned int" if re.search(r"[uU]", value_text) else "int"
                groups.append({"name": m.group(1), "doc": doc})
                constants.append({"name": m.group(1), "group": m.group(1), "value": parse_number(value_text),
                                  "type": ctype, "doc": doc})
            continue
        # Code.
        m = re.fullmatch(r"typedef struct (\w+)\s*\*\s*(\w+)\s*;", one_line(text))
        if m:
            doc = ""
            if i < len(items) and items[i][0] == "comment":
                doc = comment_text(items[i][1])
                i += 1
            handles.append({"name": m.group(2), "struct": m.group(1),
                            "kind": re.sub(r"^Vornix", "", m.group(1)).lower(), "doc": doc})
            handle_kind[m.group(2)] = handles[-1]
            take_comment()
            continue
        m = re.fullmatch(r"typedef struct (\w+)\s*\{", one_line(text))
        if m:
            doc = take_comment() or ""
            fields = []
            while items[i][0] != "code" or not items[i][1].startswith("}"):
                if items[i][0] == "code":
                    fm = re.fullmatch(r"(\w+)\s+([\w\s,]+);", one_line(items[i][1]))
                    if not fm:
                        raise HeaderError("cannot read the field '%s'" % items[i][1])
                    for fname in fm.group(2).split(","):
                        fields.append({"name": fname.strip(), "type": fm.group(1)})
                i += 1
            end = one_line(items[i][1])
            i += 1
            if end == "}" and i < len(items) and items[i][0] == "code":
                end += " " + one_line(items[i][1])
                i += 1
            if not re.fullmatch(r"\}\s*%s\s*;" % m.group(1), end):
                raise HeaderError("record %s does not end as '} %s;'" % (m.group(1), m.group(1)))
            record = layout(m.group(1), fields, record_names)
            record["doc"] = doc
            records.append(record)
            record_names[record["name"]] = record
            continue
        m = re.fullmatch(r"enum (\w+)\s*\{", one_line(text))
        if m:
            doc = take_comment() or ""
            group = {"name": m.group(1), "doc": doc}
            groups.append(group)
            value = -1
            closed = False
            while not closed:
                kind_, body = items[i]
                i += 1
                if kind_ != "code":
                    continue
                if body.endswith("}"):
                    body, closed = body[:-1], True
                # The comment after an enumerator (before or after its comma) is its doc.
                for entry in [e for e in body.split(",") if e.strip()]:
                    em = re.fullmatch(r"\s*(\w+)\s*(?:=\s*(.+?))?\s*", entry)
                    if not em:
                        raise HeaderError("cannot read the enumerator '%s'" % entry)
                    value = parse_number(em.group(2)) if em.group(2) else value + 1
                    if value is None:
                        raise HeaderError("cannot read the value of %s" % em.group(1))
                    constants.append({"name": em.group(1), "group": m.group(1), "value": value, "type": "int", "doc": ""})
                if not closed and i < len(items) and items[i][0] == "comment":
                    constants[-1]["doc"] = comment_text(items[i][1])
            continue
        if text.startswith("VX_API"):
            doc = take_comment()
            if doc is not None:
                run_doc = doc
            add_function(text, run_doc)
            continue
        # Anything else (extern "C", closing braces) ends a run.
        pending = run_doc = None

    header_doc = version.pop("doc", "")
    for name, value in version.items():
        if value is None:
            raise HeaderError("VORNIX_VERSION_%s is not a number" % name.upper())
    by_name = {}
    for f in functions:
        if f["name"] in by_name:
            raise HeaderError("%s is declared twice" % f["name"])
        by_name[f["name"]] = f
    prefixes = {p for c in constants for p in prefixes_of(c["name"])}
    for f in functions:
        apply_tags(f, f.pop("tags"), prefixes)
    if markers != version.get("minor"):
        raise HeaderError("VORNIX_VERSION_MINOR is %s but the header has %d Extensions blocks: "
                          "each minor version adds one" % (version.get("minor"), markers))
    return {
        "version": version,
        "doc": header_doc,
        # Text in wchar_t is UCS-4 on Linux; Windows' wchar_t is 2 bytes of UTF-16.
        "wchar_t": {"size": 4, "encoding": "UCS-4", "windows": {"size": 2, "encoding": "UTF-16"}},
        "families": families,
        "handles": handles,
        "records": records,
        "constant_groups": groups,
        "constants": constants,
        "functions": functions,
    }


def prefixes_of(name):
    """VX_MATERIAL_SOLID_2_LAYER -> VX_, VX_MATERIAL_, VX_MATERIAL_SOLID_, ..."""
    parts = name.split("_")
    return {"_".join(parts[:i]) + "_" for i in range(1, len(parts))}


def layout(name, fields, records):
    """Offsets and size as the C compiler lays the record out."""
    offset = 0
    align = 1
    out = []
    for f in fields:
        if f["type"] in SCALARS:
            size = fa = SCALARS[f["type"]]["size"]
        elif f["type"] in records:
            size, fa = records[f["type"]]["size"], records[f["type"]]["align"]
        else:
            raise HeaderError("unknown type %s of %s.%s" % (f["type"], name, f["name"]))
        offset = (offset + fa - 1) // fa * fa
        out.append({"name": f["name"], "type": f["type"], "offset": offset, "size": size})
        offset += size
        align = max(align, fa)
    size = (offset + align - 1) // align * align
    return {"name": name, "size": size, "align": align, "fields": out}


def layout_check(desc):
    """A C file that compiles only when the description matches the header."""
    out = ["/* Generated by tools/interface.py: compiles only when vornix-interface.json",
           " * gives the layouts, values and types the compiler sees in vornix.h. */",
           "#include <stddef.h>", "#include \"vornix.h\"", ""]
    for r in desc["records"]:
        out.append('_Static_assert(sizeof(%s) == %d, "size of %s");' % (r["name"], r["size"], r["name"]))
        for f in r["fields"]:
            out.append('_Static_assert(offsetof(%s, %s) == %d, "offset of %s.%s");'
                       % (r["name"], f["name"], f["offset"], r["name"], f["name"]))
    for c in desc["constants"]:
        out.append('_Static_assert(%s == %du, "value of %s");' % (c["name"], c["value"], c["name"]))
    for f in desc["functions"]:
        params = ", ".join(a["type"] for a in f["args"]) or "void"
        check = ('_Static_assert(__builtin_types_compatible_p(__typeof__(&%s), %s (*)(%s)), "type of %s");'
                 % (f["name"], f["returns"]["type"], params, f["name"]))
        # What Windows lacks is not declared there.
        out.extend([check] if on_windows(f) else ["#ifndef _WIN32", check, "#endif"])
    for k, v in desc["version"].items():
        out.append('_Static_assert(VORNIX_VERSION_%s == %d, "version");' % (k.upper(), v))
    out.append("")
    return "\n".join(out)


def on_windows(fn):
    """Whether the Windows DLL exports the function: all but those the
    description marks as not on Windows."""
    return fn.get("windows", True)


def module_definition(desc):
    """The module-definition file (.def) of vornix.dll: every function the
    description gives for Windows, undecorated (cdecl on both architectures)."""
    names = [fn["name"] for fn in desc["functions"] if on_windows(fn)]
    return "LIBRARY vornix.dll\nEXPORTS\n" + "".join("    %s\n" % n for n in names)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    d = sub.add_parser("describe")
    d.add_argument("header")
    d.add_argument("json")
    d.add_argument("--layout-check")
    e = sub.add_parser("exports")
    e.add_argument("json")
    e.add_argument("--version-script", required=True)
    e.add_argument("--list", required=True)
    e.add_argument("--def", dest="def_file")
    args = parser.parse_args()
    try:
        if args.command == "describe":
            with open(args.header, encoding="utf-8") as f:
                desc = describe(f.read())
            if not desc["functions"]:
                raise HeaderError("no functions declared")
            write(args.json, json.dumps(desc, indent=1) + "\n")
            if args.layout_check:
                write(args.layout_check, layout_check(desc))
        else:
            with open(args.json, encoding="utf-8") as f:
                desc = json.load(f)
            nodes = {}
            for fn in desc["functions"]:
                nodes.setdefault(fn["version"], []).append(fn["name"])
            script = []
            previous = None
            for node in sorted(nodes):
                names = "".join("    %s;\n" % n for n in nodes[node])
                local = "  local: *;\n" if previous is None else ""
                script.append("%s {\n  global:\n%s%s}%s;\n" % (node, names, local, " " + previous if previous else ""))
                previous = node
            write(args.version_script, "".join(script))
            write(args.list, "".join("%s %s\n" % (fn["name"], fn["version"]) for fn in desc["functions"]))
            if args.def_file:
                write(args.def_file, module_definition(desc))
    except HeaderError as err:
        sys.exit("interface.py: %s: %s" % (getattr(args, "header", args.json), err))


if __name__ == "__main__":
    main()
