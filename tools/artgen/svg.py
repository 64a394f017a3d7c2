"""Tiny SVG writer limited to what nanosvg draws: shapes, paths, groups with
transforms, hex colours and gradients in percentage coordinates."""

import os

# The palette lives in one place so every family stays coherent; see docs/art-direction.md.
INK = "#2b2340"          # the one outline colour
INK_SOFT = "#4a3f66"     # inner lines, seams
SHADOW = "#140f22"       # cast shadows (drawn with opacity)
WHITE = "#fffaf0"        # warm white, never pure white
CREAM = "#fff1d6"

HAND_TUNED_MARK = "<!-- hand-tuned -->"


def n(v):
    """Compact number: one decimal at most."""
    v = round(float(v), 1)
    if v == int(v):
        return str(int(v))
    return ("%.1f" % v)


def _hex(c):
    c = c.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def mix(a, b, t):
    """Blend colour a towards b by t (0..1)."""
    ra, ga, ba = _hex(a)
    rb, gb, bb = _hex(b)
    return "#%02x%02x%02x" % (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t), round(ba + (bb - ba) * t))


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


def dark(c, t=0.25):
    return mix(c, INK, t)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = n(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def paint(fill=None, stroke=None, sw=None, opacity=None, join="round", cap="round", fill_rule=None):
    d = {}
    d["fill"] = fill if fill is not None else "none"
    if stroke:
        d["stroke"] = stroke
        d["stroke_width"] = sw if sw is not None else 4
        d["stroke_linejoin"] = join
        d["stroke_linecap"] = cap
    if opacity is not None:
        d["opacity"] = opacity
    if fill_rule:
        d["fill_rule"] = fill_rule
    return d


class Doc:
    """One SVG document: gradient definitions plus body markup. Ids carry a
    per-document prefix so pictures composed from several parts never clash."""

    def __init__(self, w, h, prefix="g"):
        self.w, self.h = w, h
        self.prefix = prefix
        self.defs = []
        self.body = []
        self._next = 0

    def _id(self):
        self._next += 1
        return "%s%d" % (self.prefix, self._next)

    def lin(self, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
        """Linear gradient; stops are (offset 0..100, colour[, opacity]). Returns url()."""
        gid = self._id()
        s = "".join(self._stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, s))
        return "url(#%s)" % gid

    def rad(self, stops, cx="50%", cy="50%", r="50%"):
        gid = self._id()
        s = "".join(self._stop(st) for st in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, cx, cy, r, s))
        return "url(#%s)" % gid

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = ' stop-opacity="%s"' % n(st[2]) if len(st) > 2 else ""
        return '<stop offset="%s%%" stop-color="%s"%s/>' % (n(off), col, op)

    # shapes -----------------------------------------------------------
    def add(self, markup):
        self.body.append(markup)
        return markup

    def rect(self, x, y, w, h, r=0, **p):
        return self.add('<rect %s %s/>' % (attrs(x=x, y=y, width=w, height=h, rx=r if r else None,
                                                   ry=r if r else None), attrs(**paint(**p))))

    def circle(self, cx, cy, r, **p):
        return self.add('<circle %s %s/>' % (attrs(cx=cx, cy=cy, r=r), attrs(**paint(**p))))

    def ellipse(self, cx, cy, rx, ry, **p):
        return self.add('<ellipse %s %s/>' % (attrs(cx=cx, cy=cy, rx=rx, ry=ry), attrs(**paint(**p))))

    def path(self, d, **p):
        return self.add('<path d="%s" %s/>' % (d, attrs(**paint(**p))))

    def poly(self, pts, **p):
        s = " ".join("%s,%s" % (n(x), n(y)) for x, y in pts)
        return self.add('<polygon points="%s" %s/>' % (s, attrs(**paint(**p))))

    def line(self, x1, y1, x2, y2, stroke=INK, sw=4, opacity=None, cap="round"):
        return self.add('<line %s %s/>' % (attrs(x1=x1, y1=y1, x2=x2, y2=y2),
                                            attrs(**paint(stroke=stroke, sw=sw, opacity=opacity, cap=cap))))

    def polyline(self, pts, stroke=INK, sw=4, opacity=None):
        s = " ".join("%s,%s" % (n(x), n(y)) for x, y in pts)
        return self.add('<polyline points="%s" %s/>' % (s, attrs(**paint(stroke=stroke, sw=sw, opacity=opacity))))

    def open_group(self, transform=None, opacity=None):
        self.body.append('<g %s>' % attrs(transform=transform, opacity=opacity))

    def close_group(self):
        self.body.append('</g>')

    def markup(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
                % (n(self.w), n(self.h), n(self.w), n(self.h)))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + ("\n" if defs else "") + "\n".join(self.body) + "\n</svg>\n"


def rr_path(x, y, w, h, r):
    """Rounded rectangle as a path (for shapes that are combined with others)."""
    r = min(r, w / 2, h / 2)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ"
            % (n(x + r), n(y), n(x + w - r), n(r), n(r), n(x + w), n(y + r), n(y + h - r), n(r), n(r),
               n(x + w - r), n(y + h), n(x + r), n(r), n(r), n(x), n(y + h - r), n(y + r), n(r), n(r),
               n(x + r), n(y)))


def star_pts(cx, cy, ro, ri, k=5, rot=-90):
    import math
    pts = []
    for i in range(k * 2):
        a = math.radians(rot + i * 180.0 / k)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear_path(cx, cy, ro, ri, teeth, hole=0):
    import math
    d = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = i * step
        for (a, r) in ((a0 - step * 0.25, ri), (a0 - step * 0.15, ro), (a0 + step * 0.15, ro), (a0 + step * 0.25, ri)):
            d.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    s = "M" + " L".join("%s %s" % (n(x), n(y)) for x, y in d) + "Z"
    if hole:
        s += ("M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ"
              % (n(cx - hole), n(cy), n(hole), n(hole), n(cx + hole), n(cy), n(hole), n(hole), n(cx - hole), n(cy)))
    return s


class Writer:
    """Writes files under content/art, skipping any file marked hand-tuned."""

    def __init__(self, root):
        self.root = root
        self.written = []
        self.kept = []

    def write(self, name, doc):
        path = os.path.join(self.root, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                if HAND_TUNED_MARK in fh.read():
                    self.kept.append(name)
                    return
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(doc.markup() if isinstance(doc, Doc) else doc)
        self.written.append(name)

    def write_json(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
