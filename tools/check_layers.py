#!/usr/bin/env python3
"""Fails when an include runs up the house: engine/ including game/, or a game room including a room
above it. The order is the one in docs/architecture.md, top floor first; rooms on one line share a floor."""
import pathlib
import re
import sys

FLOORS = [
    ["automation"],
    ["showcase"],
    ["meta"],
    ["tutorial"],
    ["tasks"],
    ["match", "characters"],
    ["services"],
    ["feedback"],
    ["data"],
    ["foundation"],
]
LEVEL = {room: len(FLOORS) - i for i, floor in enumerate(FLOORS) for room in floor}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(game|engine)/([^/"]+)')


def main(root: pathlib.Path) -> int:
    faults = []
    for path in sorted(list(root.glob("engine/**/*")) + list(root.glob("game/**/*"))):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root).parts
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            top, room = m.groups()
            if rel[0] == "engine":
                if top == "game":
                    faults.append(f"{path.relative_to(root)}:{n}: the engine includes the game ({line.strip()})")
                continue
            if top != "game" or len(rel) < 3:
                continue
            here = rel[1]
            if here not in LEVEL or room not in LEVEL:
                continue
            if LEVEL[room] > LEVEL[here]:
                faults.append(f"{path.relative_to(root)}:{n}: game/{here} includes game/{room}, which sits above it")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) run up the layers", file=sys.stderr)
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
