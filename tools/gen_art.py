#!/usr/bin/env python3
"""Writes the game's SVG art under content/art (standard library only).

    python3 tools/gen_art.py [--only FAMILY ...]

    python3 tools/gen_art.py --check

Families: char, monsters, level, ui, tables, meta, home, tasks, results, taskmachines, tutorial. --check
looks for what nanosvg does not draw and for names in docs/art-names.md with no picture. A file containing the marker
<!-- hand-tuned --> is never overwritten, so hand edits survive a re-run."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artgen.svg import Writer  # noqa: E402
from artgen import survivor, monsters, level, ui, tables, meta_ui, home, tasks, results  # noqa: E402
from artgen import task_machines  # noqa: E402
from artgen import tutorial  # noqa: E402

FAMILIES = {
    "char": survivor.generate,
    "monsters": monsters.generate,
    "level": level.generate,
    "ui": ui.generate,
    "tables": tables.generate,
    "meta": meta_ui.generate,
    "home": home.generate,
    "tasks": tasks.generate,
    "results": results.generate,
    "taskmachines": task_machines.generate,
    "tutorial": tutorial.generate,
}


FORBIDDEN = ("<use", "<text", "<clipPath", "clip-path", "<mask", "mask=", "<filter", "filter=", "<style",
             "style=", "<image", "rgb(", "hsl(")


def check(root, names_doc):
    """Every SVG keeps to what nanosvg draws; every name the art list asks for exists."""
    import re
    problems = []
    count = 0
    for base, _, files in os.walk(root):
        for f in files:
            if not f.endswith(".svg"):
                continue
            count += 1
            p = os.path.join(base, f)
            with open(p, encoding="utf-8") as fh:
                text = fh.read()
            rel = os.path.relpath(p, root)
            head = text[:text.find(">") + 1]
            for a in ("viewBox=", "width=", "height="):
                if a not in head:
                    problems.append("%s: no %s on <svg>" % (rel, a[:-1]))
            for bad in FORBIDDEN:
                if bad in text:
                    problems.append("%s: uses %s" % (rel, bad))
            for m in re.finditer(r'<(?:linear|radial)Gradient[^>]*>', text):
                for coord in re.findall(r' (?:x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]*)"', m.group(0)):
                    if not coord.endswith("%"):
                        problems.append("%s: gradient coordinate %s is not a percentage" % (rel, coord))
    if names_doc and os.path.exists(names_doc):
        with open(names_doc, encoding="utf-8") as fh:
            for name in re.findall(r"^- `([a-z0-9_/]+)`", fh.read(), re.M):
                if not os.path.exists(os.path.join(root, name + ".svg")):
                    problems.append("missing %s (listed in %s)" % (name, os.path.basename(names_doc)))
    for p in problems:
        print(p)
    print("checked %d SVG files: %d problems" % (count, len(problems)))
    return not problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", choices=sorted(FAMILIES), help="families to write")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art"))
    ap.add_argument("--check", action="store_true", help="only check the art against the rules and the name list")
    a = ap.parse_args()
    if a.check:
        names = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "art-names.md")
        sys.exit(0 if check(os.path.normpath(a.root), names) else 1)
    w = Writer(os.path.normpath(a.root))
    for name in (a.only or list(FAMILIES)):
        FAMILIES[name](w)
    print("wrote %d files, kept %d hand-tuned" % (len(w.written), len(w.kept)))
    for k in w.kept:
        print("  kept", k)


if __name__ == "__main__":
    main()
