"""Parts drawn around a pivot, and figures composed from them (for previews,
portraits and victory pictures: composing inlines the shapes, no <use>)."""

import json
from .svg import Doc, n


class Part:
    """A picture drawn in its own pixel box around `pivot`; `at` is where the
    pivot sits in the assembled figure (pixels, origin on the ground, y down)."""

    def __init__(self, name, w, h, pivot, draw, at=(0, 0), z=0, file=None, slot=None, parent=None):
        self.name, self.w, self.h = name, w, h
        self.parent = parent
        self.slot = slot or name
        self.pivot, self.draw, self.at, self.z = pivot, draw, at, z
        self.file = file or name

    def doc(self, prefix="g"):
        d = Doc(self.w, self.h, prefix)
        self.draw(d)
        return d


def compose(parts, pose=None, pad=6, box=None, prefix="c"):
    """One picture of the figure: parts in z order, each optionally moved or
    turned about its pivot by pose[name] = (dx, dy, degrees)."""
    pose = pose or {}
    items = sorted(parts, key=lambda p: p.z)
    by_name = {p.name: p for p in parts}
    if box is None:
        x0 = min(p.at[0] - p.pivot[0] for p in items) - pad
        y0 = min(p.at[1] - p.pivot[1] for p in items) - pad
        x1 = max(p.at[0] - p.pivot[0] + p.w for p in items) + pad
        y1 = max(p.at[1] - p.pivot[1] + p.h for p in items) + pad
    else:
        x0, y0, x1, y1 = box
    d = Doc(x1 - x0, y1 - y0, prefix)
    for p in items:
        dx, dy, rot = pose.get(p.name, (0, 0, 0))
        ax, ay = p.at[0] - x0 + dx, p.at[1] - y0 + dy
        # a child follows its parents' turns about their pivots
        chain = []
        q = by_name.get(p.parent) if p.parent else None
        while q is not None:
            chain.insert(0, q)
            q = by_name.get(q.parent) if q.parent else None
        t = ""
        for a in chain:
            adx, ady, arot = pose.get(a.name, (0, 0, 0))
            if arot or adx or ady:
                t += "translate(%s %s) rotate(%s) translate(%s %s) " % (
                    n(a.at[0] - x0 + adx), n(a.at[1] - y0 + ady), n(arot), n(-(a.at[0] - x0)), n(-(a.at[1] - y0)))
        t += "translate(%s %s)" % (n(ax), n(ay))
        if rot:
            t += " rotate(%s)" % n(rot)
        t += " translate(%s %s)" % (n(-p.pivot[0]), n(-p.pivot[1]))
        d.open_group(t)
        p.draw(d)
        d.close_group()
    return d


def parts_json(parts, ppu, extra=None):
    """parts.json: file, pivot in the SVG's coordinates, size in world units,
    plus the setup position (world units, y up, relative to the figure's root
    on the ground) and draw order."""
    out = {"pixelsPerUnit": ppu, "parts": {}}
    for p in parts:
        out["parts"][p.name] = {
            "file": p.file,
            "slot": p.slot,
            "pivot": [p.pivot[0], p.pivot[1]],
            "size": [round(p.w / ppu, 4), round(p.h / ppu, 4)],
            "setup": {"x": round(p.at[0] / ppu, 4), "y": round(-p.at[1] / ppu, 4)},
            "order": p.z,
        }
        if p.parent:
            out["parts"][p.name]["parent"] = p.parent
    if extra:
        out.update(extra)
    return json.dumps(out, indent=2, ensure_ascii=False) + "\n"
