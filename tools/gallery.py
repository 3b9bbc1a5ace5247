#!/usr/bin/env python3
"""Writes the README's gallery: a table of the examples' pictures.

    gallery.py SOURCE [--check]

Each example examples/NAME.c opens with a comment whose first line is
"NAME: what it shows."; its picture is docs/images/NAME.png. The walk
example in another language, examples/walk.EXT, shows docs/images/walk-LANGUAGE.png
when that picture is stored. The table goes between the README's
"<!-- gallery -->" and "<!-- /gallery -->" lines. With --check nothing is
written: the exit status is 1 when the README's table is not the one these
files give.
"""
import re
import sys
from pathlib import Path

COLUMNS = 4
WIDTH = 200  # thumbnail width in pixels
# The walk example's other languages: suffix, then the picture's and the reader's name.
LANGUAGES = {"py": ("python", "Python"), "pas": ("pascal", "Free Pascal"), "lua": ("lua", "Lua"),
             "cs": ("csharp", "C#"), "gbs": ("gambas", "Gambas")}
BEGIN, END = "<!-- gallery -->", "<!-- /gallery -->"


def summary(source: Path) -> str:
    """The first line of the example's opening comment, after "NAME: "."""
    match = re.match(r"/\*\s*\n?\s*\*?\s*" + re.escape(source.stem) + r":\s*(.+?)\s*\n", source.read_text())
    if not match:
        sys.exit(f"gallery.py: {source} does not open with a comment line '{source.stem}: what it shows.'")
    return match.group(1)


def cells(root: Path):
    for source in sorted((root / "examples").glob("*.c")):
        picture = root / "docs" / "images" / f"{source.stem}.png"
        if not picture.exists():
            sys.exit(f"gallery.py: {source} has no picture {picture} (make gallery stores it)")
        yield source.name, picture.name, source.stem, summary(source)
    for source in sorted((root / "examples").glob("walk.*")):
        if source.suffix[1:] not in LANGUAGES:
            continue
        name, language = LANGUAGES[source.suffix[1:]]
        picture = root / "docs" / "images" / f"walk-{name}.png"
        if picture.exists():
            yield source.name, picture.name, f"walk in {language}", "the same walk through the binding."


def table(root: Path) -> str:
    items = [
        f'<a href="examples/{source}"><img src="docs/images/{picture}" width="{WIDTH}" alt="{title}"></a>'
        f"<br><b>{title}</b>: {text}"
        for source, picture, title, text in cells(root)
    ]
    rows = ["<table>"]
    for start in range(0, len(items), COLUMNS):
        row = items[start:start + COLUMNS]
        rows.append("<tr>")
        rows.extend(f'<td width="{100 // COLUMNS}%" valign="top">{item}</td>' for item in row)
        rows.append("</tr>")
    rows.append("</table>")
    return "\n".join(rows)


def main() -> int:
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--check"):
        sys.exit("usage: gallery.py SOURCE [--check]")
    root = Path(sys.argv[1])
    readme = root / "README.md"
    text = readme.read_text()
    if BEGIN not in text or END not in text:
        sys.exit(f"gallery.py: {readme} has no '{BEGIN}' ... '{END}' lines")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    wanted = f"{head}{BEGIN}\n{table(root)}\n{END}{tail}"
    if len(sys.argv) == 3:
        if wanted != text:
            print(f"gallery.py: the gallery in {readme} is not the one the examples give: run make gallery")
            return 1
        print(f"the gallery in {readme} is up to date")
        return 0
    if wanted != text:
        readme.write_text(wanted)
        print(f"wrote the gallery in {readme}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
