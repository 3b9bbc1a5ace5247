"""The messages each exported function can print, read from the library's
sources, for the reference: every `fail(__func__, "...")` and
`misuse(__func__, "...")` in the function's body, and those of the helpers
of its own source file that it calls with `__func__` and that say them for
the function they are given (`fail(function, "...")`), in any source,
themselves or through the helpers they pass it on to. The shared guards
(engine/refusals.cpp: dead handles, null addresses, the engine not started),
the file loaders (engine/loading.cpp) and the exception handler
(engine/log.cpp) are described once for every function by rule instead.

A message's printf conversions are shown as "…", but a reason the system
gives (systemReason) as the system's text, of which one is named."""
import os
import re

SHARED = {"refusals.cpp", "loading.cpp", "log.cpp"}
SYSTEM_REASON = "the system's reason, e.g. no such file or directory"

_LITERALS = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
_CALL = re.compile(r"\b(fail|misuse)\(\s*(__func__|function)\s*,\s*" + _LITERALS)
_ANY_CALL = re.compile(r"\b(?:fail|misuse)\(\s*(?:__func__|function)\s*,")
_CONVERSION = re.compile(r"%[-+ #0-9.*]*(?:hh|h|ll|l|z|j|t)?[diouxXeEfgGcspn%]")


def _arguments(text, start):
    """The rest of a call's argument list from start to its closing parenthesis."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def _split_arguments(text):
    out, depth, current = [], 0, ""
    for c in text:
        if c == "," and depth == 0:
            out.append(current.strip())
            current = ""
            continue
        depth += c in "([{"
        depth -= c in ")]}"
        current += c
    if current.strip():
        out.append(current.strip())
    return out


def _render(literals, arguments):
    text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
    text = text.replace('\\"', '"').replace("\\\\", "\\")
    args = iter(_split_arguments(arguments.lstrip(",")))

    def conversion(m):
        if m.group(0) == "%%":
            return "%"
        arg = next(args, "")
        return SYSTEM_REASON if "systemReason(" in arg else "…"
    shown = _CONVERSION.sub(conversion, text)
    # A message that is all passed on: the window system's or a library's own text.
    return "(the reason the system gives)" if shown == "…" else shown


def _calls(body, who, offset=0, placed=None):
    """(kind, message) of the fail/misuse calls in body made for `who` (__func__
    or function); their places (offset + index) are added to placed."""
    out = []
    for m in _CALL.finditer(body):
        if m.group(2) == who:
            out.append((m.group(1), _render(m.group(3), _arguments(body, m.end()))))
            if placed is not None:
                placed.add(offset + m.start())
    return out


def _bodies(text, pattern):
    """(name, body, offset) of each definition whose head matches pattern at a
    line's start; a body runs to the first line that closes a top-level block."""
    out = []
    for m in pattern.finditer(text):
        end = re.compile(r"^(VX_CATCH|\})", re.M).search(text, m.end())
        # The head too: a constructor's initialisers are calls of its own.
        out.append((m.group(1), text[m.start():end.start() if end else len(text)], m.start()))
    return out


def _called(body, helper, who):
    """Whether body calls helper, or makes a helper object, with `who` first."""
    name = re.escape(helper)
    return re.search(r"\b%s\s*(?:\w+\s*)?[({]\s*%s\b" % (name, who), body) is not None


def messages(engine_dir, names):
    """({function name: [(kind, message)]}, [unplaced]): kind "misuse" (a
    refusal) or "fail"; unplaced names each message this reading cannot give
    to a function ("file:line: text"): one whose text is no literal, or one
    said outside an exported function and the helpers it calls."""
    found = {name: [] for name in names}
    texts = {}
    for file in sorted(os.listdir(engine_dir)):
        if file.endswith(".cpp") and file not in SHARED:
            with open(os.path.join(engine_dir, file), encoding="utf-8") as f:
                texts[file] = f.read()
    placed = {file: set() for file in texts}
    # Helpers that say their message for the function they are given, in any
    # of the sources (a platform's room among them), themselves or through
    # the helpers they pass it on to.
    helpers = {}
    head = re.compile(r"^[ \t]*(?:[\w:<>*&]+[ \t]+)*?(?:\w+::)?(\w+)\(const char\* function\b[^)]*\)[^;{]*\{", re.M)
    for file, text in texts.items():
        for name, body, offset in _bodies(text, head):
            helper_placed = set()
            said = _calls(body, "function", offset, helper_placed)
            helpers.setdefault(name, []).append((file, said, helper_placed, body))

    def reach(helper, seen):
        """The helpers a helper passes its function on to, itself included."""
        if helper in seen:
            return seen
        seen.add(helper)
        for _, _, _, body in helpers[helper]:
            for other in helpers:
                if other not in seen and _called(body, other, "function"):
                    reach(other, seen)
        return seen

    used = set()
    exported = re.compile(r"^[\w:<>*& ]+?\b(%s)\([^)]*\)\s*(?:try\s*)?\{" % "|".join(map(re.escape, names)), re.M)
    for file, text in texts.items():
        for name, body, offset in _bodies(text, exported):
            said = _calls(body, "__func__", offset, placed[file])
            for helper in sorted(helpers):
                if _called(body, helper, "__func__"):
                    for reached in sorted(reach(helper, set())):
                        used.add(reached)
                        for _, helper_said, _, _ in helpers[reached]:
                            said += helper_said
            for entry in said:
                if entry not in found[name]:
                    found[name].append(entry)
    for helper in used:
        for file, _, helper_placed, _ in helpers[helper]:
            placed[file] |= helper_placed
    unplaced = []
    for file, text in texts.items():
        for m in _ANY_CALL.finditer(text):
            if m.start() not in placed[file]:
                line = text.count("\n", 0, m.start()) + 1
                unplaced.append("engine/%s:%d: %s" % (file, line, text[m.start():text.find("\n", m.start())].strip()))
    return found, unplaced
