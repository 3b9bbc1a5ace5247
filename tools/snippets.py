#!/usr/bin/env python3
"""Keeps the README's program listings the files they are copied from.

    snippets.py SOURCE [--check]

A line "<!-- file: PATH -->" in SOURCE/README.md is followed by a fenced
block that holds the file PATH (from SOURCE) whole; without --check the
blocks are written anew from the files, with --check nothing is written and
the exit status is 1 when a block is not its file.
"""
import re
import sys
from pathlib import Path

MARK = re.compile(r"^<!-- file: (\S+) -->\n(```\w*\n)(.*?)^```$", re.M | re.S)


def main() -> int:
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--check"):
        sys.exit("usage: snippets.py SOURCE [--check]")
    root = Path(sys.argv[1])
    readme = root / "README.md"
    text = readme.read_text(encoding="utf-8")
    stale = []

    def fill(m):
        path = root / m.group(1)
        if not path.is_file():
            sys.exit(f"snippets.py: {readme} shows {m.group(1)}, which is no file")
        body = path.read_text(encoding="utf-8")
        if body != m.group(3):
            stale.append(m.group(1))
        return f"<!-- file: {m.group(1)} -->\n{m.group(2)}{body}```"

    wanted = MARK.sub(fill, text)
    if not MARK.search(text):
        sys.exit(f"snippets.py: {readme} shows no file")
    if len(sys.argv) == 3:
        if stale:
            print(f"snippets.py: {readme} does not show {', '.join(stale)} as the files are: run make docs")
            return 1
        print(f"the listings in {readme} are their files")
        return 0
    readme.write_text(wanted, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
