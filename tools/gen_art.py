#!/usr/bin/env python3
"""Writes the game's SVG art under content/art (standard library only).

    python3 tools/gen_art.py [--only FAMILY ...]

Families: char, monsters, level, ui, tables. A file containing the marker
<!-- hand-tuned --> is never overwritten, so hand edits survive a re-run."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artgen.svg import Writer  # noqa: E402
from artgen import survivor, monsters, level, ui, tables  # noqa: E402

FAMILIES = {
    "char": survivor.generate,
    "monsters": monsters.generate,
    "level": level.generate,
    "ui": ui.generate,
    "tables": tables.generate,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", choices=sorted(FAMILIES), help="families to write")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art"))
    a = ap.parse_args()
    w = Writer(os.path.normpath(a.root))
    for name in (a.only or list(FAMILIES)):
        FAMILIES[name](w)
    print("wrote %d files, kept %d hand-tuned" % (len(w.written), len(w.kept)))
    for k in w.kept:
        print("  kept", k)


if __name__ == "__main__":
    main()
