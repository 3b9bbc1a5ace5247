"""No function the library exports on Windows has the name of a function of
a Windows system library: a client linked to both could call the wrong one.

    check_windows_names.py JSON NM LIBDIR

JSON is the interface's description (functions marked "windows": false are
not in the DLL); NM is mingw's nm; LIBDIR holds mingw's import libraries.
"""
import json
import os
import subprocess
import sys

# The system libraries a game and the library itself link on Windows.
LIBRARIES = """kernel32 user32 gdi32 winmm opengl32 glu32 shell32 advapi32 ws2_32 ole32 oleaut32
comdlg32 comctl32 imm32 shlwapi version msvcrt ucrtbase dsound dinput8 xinput setupapi winspool
dbghelp dwmapi uxtheme psapi ntdll""".split()


def exported(nm, path):
    """The functions an import library names (its __imp_ entries and thunks)."""
    out = subprocess.run([nm, path], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[-2] in ("T", "I"):
            name = parts[-1]
            names.add(name[len("__imp_"):] if name.startswith("__imp_") else name)
    return names


def main():
    description, nm, libdir = sys.argv[1:]
    with open(description, encoding="utf-8") as f:
        functions = json.load(f)["functions"]
    ours = {fn["name"] for fn in functions if fn["windows"]}
    left_out = {fn["name"] for fn in functions if not fn["windows"]}
    clashes = []
    seen = set()
    for lib in LIBRARIES:
        names = exported(nm, os.path.join(libdir, "lib%s.a" % lib))
        if not names:
            sys.exit("check_windows_names: lib%s.a names no functions" % lib)
        seen |= names
        clashes += ["%s (%s)" % (n, lib) for n in sorted(ours & names)]
    print("%d functions for Windows checked against %d names of %d system libraries; left out: %s"
          % (len(ours), len(seen), len(LIBRARIES), ", ".join(sorted(left_out)) or "none"))
    if clashes:
        sys.exit("check_windows_names: exported under a Windows system name: " + ", ".join(clashes))


if __name__ == "__main__":
    main()
