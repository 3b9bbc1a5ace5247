#!/usr/bin/env python3
"""The reference and the cheatsheet, written from the interface's description.

    reference.py JSON DOCS_DIR     writes DOCS_DIR/reference.md and DOCS_DIR/cheatsheet.md
    reference.py JSON --check DOCS_DIR
                                   fails when the files in DOCS_DIR differ from what
                                   it would write (they are committed: this keeps
                                   them from going stale)

What a refused call gives and says comes from the description: each handle
argument ("no <kind> given", "<address> is not a live <kind>"), each address
it needs ("<name> is a null address"), the engine or the sound engine not
started, and, for the functions that read a file, why the file did not
load. The few functions that need no engine, and those that take 0 as
"nothing to do", are named below, as the header's conventions say of them.
Every other message a function can print is read from the library's own
sources (tools/messages.py), so the reference lists each one and goes stale
(`--check` fails) when one is added or changed.
"""
import json
import os
import sys

import messages

ENGINE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")

# Functions that work without the engine: starting and stopping it, the
# input queues ("the input queue functions work at any time"), constant
# answers, and the last error.
ANY_TIME = {"StartEngine", "EngineRunning", "StopEngine", "KeyEventAvailable", "ReadKeyEvent",
            "MouseEventAvailable", "ReadMouseEvent", "KeyDown", "GetSlideX", "GetSlideY", "GetSlideZ",
            "GetLastError", "GetErrorText", "ClearErrorText", "StartSoundEngine", "StopSoundEngine"}
# Functions that give something back or away: 0 is quietly nothing to do, as free(NULL).
ZERO_IS_NOTHING = {"DeleteMesh", "ObjectDelete", "DeleteTexture", "ReleaseSound"}
SOUND_FAMILY = "Sound"
# Sound functions that take a live sound whether or not the sound engine runs:
# a sound outlives its engine (finished) until ReleaseSound frees it.
SOUND_ENGINE_NOT_NEEDED = {"ReleaseSound", "SoundIsFinished"}
HANDLE_NAMES = {"node": "scene node"}
# Functions that take any scene node, whatever their argument is called.
ANY_NODE = {"HideLight", "ShowLight"}
# Node arguments whose name says the node type the function needs.
NODE_KINDS = {"camera": "camera", "light": "light", "particles": "particle system", "terrain": "terrain",
              "meshNode": "animated-mesh node"}

KIND_WORDS = {
    "int": "integer", "unsigned": "unsigned integer", "float": "float", "flag": "flag (low byte)",
    "int flag": "int flag (whole value)", "text": "text (UTF-8)", "wide text": "wide text (wchar_t, UCS-4)",
}


def handle_name(desc, handle_type):
    kind = next(h["kind"] for h in desc["handles"] if h["name"] == handle_type)
    return HANDLE_NAMES.get(kind, kind)


def node_kind(f, a):
    """The kind of scene node a node argument must be, as the refusal names
    it: the one its name or the function's comment or family asks for."""
    if "(any node)" in f["doc"]:
        return "scene node"
    if "animated-mesh node" in f["family"] or "to an animated-mesh node" in f["doc"]:
        return "animated-mesh node"
    return NODE_KINDS.get(a["name"], "scene node") if f["name"] not in ANY_NODE else "scene node"


def describe_kind(desc, a):
    kind = a["kind"]
    if kind == "handle":
        return "%s handle" % handle_name(desc, a["handle"])
    if kind == "record":
        return "`%s` by value" % a["record"]
    if kind == "array":
        return "address of `%s` entries, %s of them" % (a["record"], "`%s`" % a["length"])
    if kind == "address":
        what = a.get("record") or a.get("handle") or a.get("scalar")
        return {"in": "address of a `%s` it reads", "out": "address of a `%s` it writes",
                "in out": "address of a `%s` it reads and writes"}[a["direction"]] % what
    return KIND_WORDS[kind]


def failure_value(f):
    r = f["returns"]
    if r["kind"] == "void":
        return None
    if r["kind"] == "handle":
        return "0 (no handle)"
    if r["kind"] == "text":
        return '"" (empty text)'
    if r["kind"] == "address":
        return "the address of %s" % r["failure"]
    return "0.0" if r["kind"] == "float" else "0"


def reads_file(f):
    return (f["name"].startswith("Load") or f["name"] == "OpenZipFile"
            or (f["returns"]["kind"] == "handle" and any(a["kind"] == "text" and "File" in a["name"] for a in f["args"]))) \
        and f["family"] != SOUND_FAMILY


def optional(f, a):
    """A handle argument that may be 0: a parent, or one the comment says 0 is fine for."""
    return a["name"] == "parent" or "0 leaves" in f["doc"] or "%s 0 " % a["name"] in f["doc"]


def refusals(desc, f):
    """What a refused call says, as (when, message) pairs."""
    out = []
    name = f["name"]
    sound = f["family"] == SOUND_FAMILY
    if sound and name not in ANY_TIME and name not in SOUND_ENGINE_NOT_NEEDED:
        out.append(("the sound engine is not started", "%s: the sound engine is not started" % name))
    for a in f["args"]:
        if a["kind"] == "handle":
            kind = handle_name(desc, a["handle"])
            if kind == "scene node":
                kind = node_kind(f, a)
            if name not in ZERO_IS_NOTHING and not optional(f, a):
                out.append(("`%s` is 0" % a["name"], "%s: no %s given (the handle is 0)" % (name, kind)))
            out.append(("`%s` is not live or of another kind" % a["name"],
                        "%s: 0x… is not a live %s (or: is a …, not a %s)" % (name, kind, kind)))
    if name not in ANY_TIME and not sound:
        out.append(("the engine is not started", "%s: the engine is not started" % name))
    for a in f["args"]:
        if a["kind"] == "address":
            out.append(("`%s` is 0" % a["name"], "%s: %s is a null address" % (name, a["name"])))
    if reads_file(f):
        out.append(("the file is missing, a folder, unreadable, of a format no loader reads, or corrupt",
                    '%s: cannot open "…": no such file / cannot load "…": format not supported / '
                    'cannot load "…": the file is corrupt' % name))
    return out


def table(rows, head):
    out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for r in rows:
        out.append("| " + " | ".join(c.replace("|", "\\|") for c in r) + " |")
    return out


def anchor(text):
    keep = "".join(c if c.isalnum() or c in " -" else "" for c in text.lower())
    return keep.replace(" ", "-")


def families(desc):
    seen = []
    for f in desc["functions"]:
        if f["family"] not in seen:
            seen.append(f["family"])
    return seen


# The bindings' ways, for the reference: how each language gives an address
# the function writes, reads a truth result and is told of a wrong argument.
LANGUAGES = [
    ("C", "`&v` (`Vec3 v;`), `&hit` (`NodeHandle hit;`)", "`int` 1 or 0",
     "the compiler's warning for a pointer of another type"),
    ("Python", "the variable itself, or `ctypes.byref(v)`: `v = vx.Vec3()`, `hit = vx.NodeHandle()`",
     "`True` or `False`", "`TypeError: F: argument a wants a NodeHandle, got a TextureHandle`"),
    ("Lua", "a `vx.Vec3()`; for a handle or a float an array of one, `ffi.new(\"NodeHandle[1]\")`, read as `hit[0]`",
     "`true` or `false`", "an error at the caller's line: `F: argument a wants a NodeHandle, got a TextureHandle`"),
    ("Free Pascal", "the address: `@v`, `@hit`", "`LongBool`",
     "the compiler: `Incompatible type for arg no. 1: Got \"TextureHandle\", expected \"NodeHandle\"`"),
    ("Gambas", "a structure as it is (`Dim v As New Vec3`); a handle or a float `ByRef hit`",
     "`Boolean`", "handles are all `Pointer`: the library refuses the call and says why in `GetErrorText()`"),
    ("C#", "`out v`, `out hit` (an in-out float `ref x`); a record the function only reads is passed by value",
     "`bool`", "the compiler: `cannot convert Vornix.TextureHandle expression to type Vornix.NodeHandle`"),
]


def languages(out):
    out += ["## In each language", "",
            "Every binding is written from the interface's description; a flag argument also takes the "
            "language's booleans, wide text its own strings (converted to the platform's `wchar_t`: UCS-4 on "
            "Linux, UTF-16 on Windows).", ""]
    out += table(LANGUAGES, ["Language", "An address the function writes", "A truth result", "A wrong argument"])
    out.append("")


def reference(desc, said):
    v = desc["version"]
    out = ["# Vornix Engine reference", "",
           "Version %d.%d.%d of the interface (`vornix.h`, `libvornix.so.%d`). Generated from "
           "`vornix-interface.json` by `tools/reference.py` (`make docs`); do not edit." % (
               v["major"], v["minor"], v["patch"], v["major"]), ""]
    out += ["## The interface", "", "```text", desc["doc"], "```", "",
            "`wchar_t` is %d bytes on Linux: wide text is %s, one 32-bit code point a character, "
            "ending with 0." % (desc["wchar_t"]["size"], desc["wchar_t"]["encoding"]), ""]
    out += ["## Contents", ""]
    for fam in families(desc):
        out.append("- [%s](#%s)" % (fam, anchor(fam)))
    out += ["- [Handle types](#handle-types)", "- [Records](#records)", "- [Constants](#constants)",
            "- [In each language](#in-each-language)", ""]
    for fam in families(desc):
        out += ["## %s" % fam, ""]
        for f in [f for f in desc["functions"] if f["family"] == fam]:
            out += ["### %s" % f["name"], "", "```c", f["declaration"], "```", ""]
            if f["extension"]:
                out += ["*Extension: exported under %s.*" % f["version"], ""]
            out += [f["doc"], ""]
            if f["args"]:
                out += table([("`%s`" % a["name"], "`%s`" % a["type"], describe_kind(desc, a), a.get("unit", ""))
                              for a in f["args"]], ["Argument", "C type", "Kind", "Unit or meaning"])
                out.append("")
            failure = failure_value(f)
            r = f["returns"]
            if failure is None:
                out.append("**Returns** nothing.")
            else:
                truth = " (a truth value, 1 or 0: a boolean in the bindings)" if r.get("truth") else ""
                out.append("**Returns** `%s`%s; %s when refused or failed." % (r["type"], truth, failure))
            out.append("")
            refused = refusals(desc, f)
            if refused:
                what = "does nothing" + (" and returns %s" % failure if failure else "")
                out.append("**Refused** (%s, and says why on standard error and in GetErrorText):" % what)
                out.append("")
                for when, message in refused:
                    out.append("- %s: \"%s\"" % (when, message))
                out.append("")
            for kind in ("misuse", "fail"):
                lines = [m for k, m in said[f["name"]] if k == kind]
                if lines:
                    if kind == "misuse":
                        out += ["**Also says** (on standard error and in GetErrorText):", ""]
                    else:
                        what = " (returns %s, and says why on standard error and in GetErrorText)" % failure \
                            if failure else " (says why on standard error and in GetErrorText)"
                        out += ["**Fails**%s:" % what, ""]
                    out += ["- \"%s: %s\"" % (f["name"], m) for m in lines]
                    out.append("")
            if f["name"] in ZERO_IS_NOTHING:
                out += ["Given 0, it does nothing and says nothing.", ""]
    out += ["## Handle types", ""]
    out += table([("`%s`" % h["name"], handle_name(desc, h["name"]), h["doc"]) for h in desc["handles"]],
                 ["Type", "Kind", "What it is"])
    out += ["", "Handles are pointer-sized; 0 is none. Keep them in a pointer-sized variable.", ""]
    out += ["## Records", ""]
    for r in desc["records"]:
        doc = r["doc"] or r["name"]
        # The size once: a comment that gives it already keeps its own words.
        sized = doc if "(%d bytes)" % r["size"] in doc else "%s (%d bytes)" % (doc, r["size"])
        out += ["### %s" % r["name"], "", sized, ""]
        out += table([("`%s`" % f["name"], "`%s`" % f["type"], str(f["offset"]), str(f["size"])) for f in r["fields"]],
                     ["Field", "Type", "Offset", "Size"])
        out.append("")
    out += ["## Constants", ""]
    if not desc["constants"]:
        out += ["None.", ""]
    for g in desc["constant_groups"]:
        out += ["### %s" % g["name"], "", g["doc"], ""]
        out += table([("`%s`" % c["name"], str(c["value"]) if c["value"] < 256 else hex(c["value"]), c["doc"])
                      for c in desc["constants"] if c["group"] == g["name"]], ["Name", "Value", "Meaning"])
        out.append("")
    languages(out)
    return "\n".join(out)


def cheatsheet(desc):
    v = desc["version"]
    out = ["# Vornix Engine cheatsheet", "",
           "Every function of version %d.%d.%d on one page; [reference.md](reference.md) has each one in full. "
           "Generated by `tools/reference.py` (`make docs`); do not edit." % (v["major"], v["minor"], v["patch"]), "",
           "Handles are pointers (0 none); a flag uses its low byte; wide text is UCS-4 (4-byte `wchar_t`); "
           "a refused call does nothing, returns 0 and says why in `GetErrorText()`.", ""]
    for fam in families(desc):
        out += ["## %s" % fam, "", "```c"]
        for f in [f for f in desc["functions"] if f["family"] == fam]:
            out.append(f["declaration"])
        out += ["```", ""]
    out += ["## Records", "", "```c"]
    for r in desc["records"]:
        out.append("%s { %s }  /* %d bytes */" % (r["name"], " ".join("%s %s;" % (f["type"], f["name"]) for f in r["fields"]), r["size"]))
    out += ["```", ""]
    if desc["constant_groups"]:
        out += ["## Constants", ""]
        for g in desc["constant_groups"]:
            names = [c for c in desc["constants"] if c["group"] == g["name"]]
            shown = ", ".join("`%s` %d" % (c["name"], c["value"]) for c in names[:8])
            more = " and %d more" % (len(names) - 8) if len(names) > 8 else ""
            out.append("- **%s**: %s%s" % (g["name"], shown, more))
        out.append("")
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 2:
        sys.exit(__doc__)
    with open(args[0], encoding="utf-8") as f:
        desc = json.load(f)
    stale = []
    said, unplaced = messages.messages(ENGINE_DIR, [f["name"] for f in desc["functions"]])
    if unplaced:
        sys.exit("reference.py: these messages belong to no function it can tell, so the reference would miss "
                 "them: say them with literal text in the exported function, or in a helper taking "
                 "`const char* function` that it calls with __func__:\n  " + "\n  ".join(unplaced))
    for name, text in (("reference.md", reference(desc, said)), ("cheatsheet.md", cheatsheet(desc))):
        path = os.path.join(args[1], name)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() == text:
                        continue
            except FileNotFoundError:
                pass
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        sys.exit("reference.py: %s not what the header gives: run 'make docs' and commit" % " and ".join(stale))


if __name__ == "__main__":
    main()
