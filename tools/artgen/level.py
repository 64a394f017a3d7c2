"""Level art: floor tiles, walls, props and the interactive level objects.
Drawn at 64 pixels per world unit (one tile); mid-to-light values with strong
shapes, because the night light map multiplies everything down."""

from .svg import Doc, INK, INK_SOFT, SHADOW, WHITE, mix, light, dark, n, star_pts, gear_path

T = 64  # pixels per tile / world unit
OL = 3

FLOORS = {
    # name: base, line, accent
    "office_carpet": ("#8fa3c4", "#7b8fb0", "#a5b7d4"),
    "school_lino": ("#d9c9a3", "#c4b48c", "#b9d4a0"),
    "hospital_tiles": ("#d3e8e4", "#b3cec9", "#e9f5f2"),
    "warehouse_concrete": ("#b8b3a8", "#a29d92", "#c9c4b9"),
    "train_platform": ("#c9c4b8", "#b2ada0", "#f2c14e"),
    "train_carriage": ("#a99c8c", "#948777", "#c4b6a4"),
}

WALLS = {
    # name: top, face, trim
    "office_carpet": ("#5e5a7c", "#c9bfa8", "#8f7a5e"),
    "school_lino": ("#566a6a", "#a8c9a0", "#6f8f68"),
    "hospital_tiles": ("#5a6e7c", "#cfe3e8", "#8fb3bd"),
    "warehouse_concrete": ("#5f5a66", "#c98a6a", "#8f5c48"),
    "train_platform": ("#585a70", "#d9d2c0", "#5a8fc4"),
    "train_carriage": ("#4f6478", "#b8c4d0", "#e8503f"),
}


def tile(draw):
    d = Doc(T, T)
    draw(d)
    return d


def floor(style, alt):
    base, line, acc = FLOORS[style]

    def draw(d):
        d.rect(0, 0, T, T, fill=base)
        if style == "office_carpet":
            for (x, y) in ((8, 8), (40, 8), (24, 24), (56, 24), (8, 40), (40, 40), (24, 56), (56, 56)):
                d.rect(x - 2, y - 2, 4, 4, fill=acc if not alt else line, opacity=0.8)
            d.rect(0, 0, T, T, stroke=line, sw=1, opacity=0.6)
        elif style == "school_lino":
            d.rect(0, 0, 32, 32, fill=acc if alt else light(base, 0.2))
            d.rect(32, 32, 32, 32, fill=acc if alt else light(base, 0.2))
            d.rect(0, 0, T, T, stroke=line, sw=1.5)
        elif style == "hospital_tiles":
            for i in (0, 1):
                for j in (0, 1):
                    d.rect(i * 32 + 1.5, j * 32 + 1.5, 29, 29, r=3, fill=acc if (alt and i == j) else base,
                           stroke=line, sw=2)
        elif style == "warehouse_concrete":
            d.rect(0, 0, T, T, stroke=line, sw=2)
            for (x, y, r) in ((14, 18, 2), (44, 12, 1.5), (30, 46, 2.5), (52, 50, 1.5)):
                d.circle(x, y, r, fill=line, opacity=0.7)
            if alt:
                d.path("M6 58L20 44L26 48L40 36", stroke=line, sw=1.5)
                d.rect(0, 28, T, 8, fill="#f2c14e", opacity=0.7)
        elif style == "train_platform":
            d.rect(0, 0, T, T, stroke=line, sw=1.5)
            d.line(32, 0, 32, T, stroke=line, sw=1.5)
            if alt:  # the tactile strip by the edge
                d.rect(0, 0, T, 18, fill=acc)
                for x in range(6, T, 12):
                    for y in (5, 13):
                        d.circle(x, y, 2.5, fill=dark(acc, 0.15))
        elif style == "train_carriage":
            for y in range(0, T, 16):
                d.rect(0, y, T, 16, fill=base if (y // 16) % 2 == 0 else light(base, 0.1))
                d.line(0, y, T, y, stroke=line, sw=1.5)
            if alt:
                d.rect(20, 0, 24, T, fill="#c2334a", opacity=0.55)
    return draw


def wall_top(style):
    top, face, trim = WALLS[style]

    def draw(d):
        d.rect(0, 0, T, T, fill=top)
        d.rect(0, 0, T, 6, fill=light(top, 0.2))
        d.rect(3, 10, T - 6, T - 16, r=4, stroke=light(top, 0.12), sw=2)
    return draw


def wall_face(style):
    top, face, trim = WALLS[style]

    def draw(d):
        d.rect(0, 0, T, T, fill=d.lin([(0, light(face, 0.08)), (100, dark(face, 0.08))]))
        if style == "warehouse_concrete":
            for row in range(4):
                y = row * 16
                off = 0 if row % 2 == 0 else 16
                for x in range(-16 + off, T, 32):
                    d.rect(x + 1.5, y + 1.5, 29, 13, r=2, fill=face if (x + row) % 3 else light(face, 0.1),
                           stroke=dark(face, 0.2), sw=1.5)
        elif style == "hospital_tiles" or style == "train_platform":
            for y in range(0, 48, 16):
                for x in range(0, T, 16):
                    d.rect(x + 1, y + 1, 14, 14, r=2, fill=light(face, 0.1), stroke=dark(face, 0.1), sw=1)
            if style == "train_platform":
                d.rect(0, 22, T, 8, fill=trim)
        elif style == "train_carriage":
            d.rect(6, 8, 52, 26, r=8, fill="#8fb3d9", stroke=dark(face, 0.35), sw=3)
            d.path("M14 28L28 12", stroke=WHITE, sw=3, opacity=0.6)
            d.rect(0, 40, T, 6, fill=trim)
        elif style == "school_lino":
            d.rect(0, 28, T, 24, fill=dark(face, 0.08))
            d.line(0, 28, T, 28, stroke=trim, sw=3)
        else:
            for x in (16, 48):
                d.line(x, 0, x, 50, stroke=dark(face, 0.06), sw=6)
        d.rect(0, 50, T, 14, fill=trim)
        d.line(0, 50, T, 50, stroke=dark(trim, 0.3), sw=2)
        d.rect(0, 0, T, 3, fill=dark(top, 0.1))
    return draw


# ---------------------------------------------------------------- level objects
def obj(w, h, draw):
    d = Doc(w, h)
    draw(d)
    return d


def drop_shadow(d, cx, cy, rx, ry, op=0.3):
    d.ellipse(cx, cy, rx, ry, fill=SHADOW, opacity=op)


WOOD = "#c98f5a"
METAL = "#9fb0c4"


def cabinet(state):
    """A tall locker seen from the front, 1.5 x 2 units."""
    def draw(d):
        drop_shadow(d, 48, 122, 44, 6)
        ox = 0
        if state == "shake":
            d.open_group("rotate(-3 48 124)")
        d.rect(8, 6, 80, 116, r=8, fill=d.lin([(0, light(METAL, 0.15)), (100, dark(METAL, 0.1))]), stroke=INK, sw=OL + 1)
        d.rect(8, 6, 80, 12, r=6, fill=light(METAL, 0.3), stroke=INK, sw=OL)
        if state == "open":
            d.rect(16, 22, 64, 94, r=4, fill="#3a3350", stroke=INK, sw=OL)
            d.line(20, 34, 76, 34, stroke=METAL, sw=3)
            d.path("M16 22L-0 28V114L16 116Z", fill=light(METAL, 0.1), stroke=INK, sw=OL)
        else:
            d.rect(16, 22, 30, 94, r=4, fill=METAL, stroke=INK, sw=OL)
            d.rect(50, 22, 30, 94, r=4, fill=METAL, stroke=INK, sw=OL)
            for x in (20, 54):
                for y in (30, 38, 46):
                    d.rect(x, y, 22, 3, r=1.5, fill=dark(METAL, 0.35))
            d.rect(40, 62, 4, 14, r=2, fill=INK_SOFT)
            d.rect(52, 62, 4, 14, r=2, fill=INK_SOFT)
            if state in ("occupied", "shake"):
                # two eyes peek through the vents
                for x in (26, 36):
                    d.ellipse(x, 39.5, 3.5, 2.5, fill="#fff6d8")
        if state == "shake":
            d.close_group()
            for (x, y) in ((2, 30), (2, 60), (94, 40), (94, 70)):
                d.path("M%s %sq4 4 0 8" % (n(x), n(y)), stroke=WHITE, sw=2.5)
    return draw


def vent(open_):
    def draw(d):
        d.rect(4, 4, 56, 56, r=8, fill=METAL, stroke=INK, sw=OL + 1)
        if open_:
            d.rect(10, 10, 44, 44, r=5, fill="#1f1a30", stroke=INK, sw=OL)
            d.ellipse(32, 32, 16, 12, fill="#2f2845")
            d.path("M10 10L54 10L48 4H16Z", fill=light(METAL, 0.3), stroke=INK, sw=2)
        else:
            d.rect(10, 10, 44, 44, r=5, fill=dark(METAL, 0.2), stroke=INK, sw=OL)
            for y in range(16, 52, 8):
                d.rect(13, y, 38, 4, r=2, fill=light(METAL, 0.3))
        for (x, y) in ((8, 8), (56, 8), (8, 56), (56, 56)):
            d.circle(x, y, 2.2, fill=INK_SOFT)
    return draw


def door(kind, open_):
    """A door panel filling a one-unit gap, seen from above (1 x 2 units)."""
    def draw(d):
        if kind == "sliding":
            d.rect(0, 0, 64, 128, fill="#3a3350")
            d.rect(0, 0, 64, 8, fill="#8a96ab")
            if open_:
                d.rect(54, 8, 10, 118, fill="#d9e2ec", stroke=INK, sw=OL)
            else:
                d.rect(3, 8, 58, 118, r=3, fill=d.lin([(0, "#e6edf5"), (100, "#b7c4d3")], x2="100%", y2="0%"),
                       stroke=INK, sw=OL)
                d.rect(10, 18, 44, 40, r=4, fill="#8fb3d9", stroke=INK_SOFT, sw=2)
                d.line(32, 70, 32, 118, stroke=INK_SOFT, sw=2)
                d.rect(44, 80, 6, 18, r=3, fill="#ff9a3d", stroke=INK, sw=2)
        else:
            d.rect(0, 0, 64, 128, fill="#3a3350")
            if open_:
                for i in range(3):
                    d.rect(4, 4 + i * 6, 56, 6, r=2, fill=WOOD, stroke=INK, sw=2)
            else:
                for i in range(6):
                    y = 4 + i * 20.5
                    d.rect(4, y, 56, 20, r=3, fill=WOOD if i % 2 == 0 else dark(WOOD, 0.1), stroke=INK, sw=2.5)
                d.circle(50, 70, 4, fill="#ffcf3f", stroke=INK, sw=2)
    return draw


def wall_switch(on):
    def draw(d):
        d.rect(8, 4, 32, 40, r=8, fill="#f4f1ea", stroke=INK, sw=OL)
        d.rect(17, 12, 14, 24, r=5, fill="#c9c4d8", stroke=INK, sw=2)
        col = "#7bd36a" if on else "#ff6b5b"
        y = 12 if on else 24
        d.rect(17, y, 14, 12, r=4, fill=col, stroke=INK, sw=2)
        d.circle(24, 40, 2.5, fill=col)
    return draw


def mission_base(done):
    def draw(d):
        col = "#7bd36a" if done else "#ffc94a"
        d.ellipse(64, 64, 60, 60, fill=d.rad([(0, col, 0.35), (70, col, 0.15), (100, col, 0)]))
        d.circle(64, 64, 44, fill=light(col, 0.5), stroke=col, sw=6, opacity=0.9)
        d.circle(64, 64, 34, stroke=WHITE, sw=3, opacity=0.7)
        for a in range(0, 360, 45):
            d.open_group("rotate(%d 64 64)" % a)
            d.rect(61, 12, 6, 12, r=3, fill=col)
            d.close_group()
    return draw


def machine(stage):
    """stage 0..3 stages worked; 'done' glows."""
    def draw(d):
        done = stage == "done"
        drop_shadow(d, 64, 132, 58, 8)
        body = "#7bb8c9" if not done else "#8ee0a0"
        d.rect(10, 30, 108, 100, r=14, fill=d.lin([(0, light(body, 0.15)), (100, dark(body, 0.15))]), stroke=INK,
               sw=OL + 1)
        d.rect(22, 44, 56, 40, r=6, fill="#2f3a4f", stroke=INK, sw=OL)
        k = 3 if done else stage
        for i in range(3):
            col = "#7bd36a" if i < k else "#55506a"
            d.rect(28 + i * 16, 70, 12, 8, r=2, fill=col)
        d.path("M28 58L38 52L46 62L56 50L70 58", stroke="#7ff3ff" if done else "#5fe0f5", sw=3)
        d.path(gear_path(98, 60, 14, 10, 8, hole=4), fill="#e6b84a", stroke=INK, sw=2.5, fill_rule="evenodd")
        d.rect(22, 96, 84, 22, r=6, fill=dark(body, 0.2), stroke=INK, sw=OL)
        for x in range(30, 104, 12):
            d.line(x, 100, x, 114, stroke=dark(body, 0.45), sw=3)
        # chimney with smoke puffs by stage
        d.rect(84, 6, 18, 26, r=3, fill="#6e7a90", stroke=INK, sw=OL)
        for i in range(k):
            d.circle(93 + (i % 2) * 8, 4 - i * 2, 5 + i, fill="#e8eef5", opacity=0.8)
        if done:
            d.path("M54 20L46 34H58L50 48", stroke="#fff3a0", sw=4)
    return draw


def lever(d):
    d.rect(26, 4, 12, 58, r=6, fill="#6e7a90", stroke=INK, sw=OL)
    d.circle(32, 10, 10, fill="#ff5a4a", stroke=INK, sw=OL)
    d.circle(29, 7, 3, fill=WHITE, opacity=0.7)


def start_mat(d):
    d.ellipse(96, 64, 92, 60, fill=d.rad([(0, "#fff3a0", 0.55), (60, "#fff3a0", 0.2), (100, "#fff3a0", 0)]))
    d.rect(36, 30, 120, 68, r=30, fill="#ff9a8a", stroke=INK, sw=OL + 1)
    d.rect(48, 40, 96, 48, r=22, stroke="#fff1d6", sw=4)
    # a little house on the mat: home base
    d.path("M78 76V58L96 44L114 58V76Z", fill="#fff1d6", stroke=INK, sw=OL)
    d.rect(91, 62, 10, 14, r=2, fill="#ff6b5b")


def start_glow(d):
    d.ellipse(64, 64, 62, 62, fill=d.rad([(0, "#fff3a0", 0.8), (50, "#ffe066", 0.35), (100, "#ffe066", 0)]))


def exit_door(d):
    """The end point: a train door slid open on warm light."""
    d.rect(0, 0, 128, 160, r=12, fill="#c9d3e0", stroke=INK, sw=OL + 1)
    d.rect(14, 22, 100, 138, r=8, fill=d.lin([(0, "#fff3a0"), (100, "#ffc94a")]), stroke=INK, sw=OL)
    d.rect(4, 22, 14, 138, r=4, fill="#9fb0c4", stroke=INK, sw=OL)
    d.rect(110, 22, 14, 138, r=4, fill="#9fb0c4", stroke=INK, sw=OL)
    d.rect(36, 4, 56, 14, r=6, fill="#7bd36a", stroke=INK, sw=2.5)
    d.path("M54 11H72M66 6L72 11L66 16", stroke=WHITE, sw=3)
    d.path("M44 150L64 122L84 150Z", fill=WHITE, opacity=0.5)


def plinth(d):
    drop_shadow(d, 32, 56, 28, 6)
    d.ellipse(32, 24, 26, 10, fill=light("#c9c4d8", 0.3), stroke=INK, sw=OL)
    d.path("M8 24V46Q32 58 56 46V24Q32 36 8 24Z", fill="#c9c4d8", stroke=INK, sw=OL)
    d.ellipse(32, 24, 16, 5, fill="#fff3a0", opacity=0.6)


def waypoint_arrow(d):
    d.circle(32, 32, 28, fill="#fff1d6", stroke=INK, sw=OL + 1)
    d.path("M20 18L48 32L20 46L26 32Z", fill="#ff6b5b", stroke=INK, sw=OL)


def ring(col):
    def draw(d):
        d.circle(32, 32, 28, stroke=col, sw=6)
        d.circle(32, 32, 18, stroke=col, sw=3, opacity=0.6)
        for a in (0, 90, 180, 270):
            d.open_group("rotate(%d 32 32)" % a)
            d.path("M32 0V10", stroke=col, sw=5)
            d.close_group()
    return draw


def smoke(d):
    for (x, y, r) in ((24, 36, 14), (40, 28, 16), (30, 20, 12)):
        d.circle(x, y, r, fill="#e8eef5", opacity=0.85)


def spark(d):
    d.path("M30 2L18 30H30L22 62L48 24H34L42 2Z", fill="#fff3a0", stroke="#ffc94a", sw=3)


def poof(d):
    for (x, y, r) in ((32, 40, 18), (18, 30, 12), (46, 28, 13), (32, 18, 12)):
        d.circle(x, y, r, fill="#f4f1ea", opacity=0.9, stroke="#c9c4d8", sw=2)
    for (x, y) in ((8, 8), (56, 10), (6, 54), (58, 56)):
        d.poly(star_pts(x, y, 5, 2), fill="#ffe066")


OBJECTS = {
    "objects/cabinet_closed": (96, 128, cabinet("closed")),
    "objects/cabinet_open": (96, 128, cabinet("open")),
    "objects/cabinet_occupied": (96, 128, cabinet("occupied")),
    "objects/cabinet_occupied_shake": (96, 128, cabinet("shake")),
    "objects/vent_closed": (64, 64, vent(False)),
    "objects/vent_open": (64, 64, vent(True)),
    "objects/door_sliding_closed": (64, 128, door("sliding", False)),
    "objects/door_sliding_open": (64, 128, door("sliding", True)),
    "objects/door_folding_closed": (64, 128, door("folding", False)),
    "objects/door_folding_open": (64, 128, door("folding", True)),
    "objects/switch_off": (48, 48, wall_switch(False)),
    "objects/switch_on": (48, 48, wall_switch(True)),
    "objects/mission_spot": (128, 128, mission_base(False)),
    "objects/mission_spot_done": (128, 128, mission_base(True)),
    "objects/machine_stage0": (128, 140, machine(0)),
    "objects/machine_stage1": (128, 140, machine(1)),
    "objects/machine_stage2": (128, 140, machine(2)),
    "objects/machine_done": (128, 140, machine("done")),
    "objects/machine_lever": (64, 72, lever),
    "objects/start_mat": (192, 128, start_mat),
    "objects/start_glow": (128, 128, start_glow),
    "objects/exit_door": (128, 160, exit_door),
    "objects/plinth": (64, 64, plinth),
    "objects/waypoint_arrow": (64, 64, waypoint_arrow),
    "objects/target_ring_red": (64, 64, ring("#ff4d5e")),
    "objects/target_ring_blue": (64, 64, ring("#4da6ff")),
    "fx/smoke": (64, 56, smoke),
    "fx/spark": (64, 64, spark),
    "fx/poof": (64, 64, poof),
}


def generate(w):
    for style in FLOORS:
        w.write("tiles/floor_" + style, tile(floor(style, False)))
        w.write("tiles/floor_%s_alt" % style, tile(floor(style, True)))
        w.write("tiles/wall_top_" + style, tile(wall_top(style)))
        w.write("tiles/wall_face_" + style, tile(wall_face(style)))
    w.write("tiles/wall_top", tile(wall_top("office_carpet")))
    w.write("tiles/wall_face", tile(wall_face("office_carpet")))
    for name, (ww, hh, fn) in OBJECTS.items():
        w.write(name, obj(ww, hh, fn))
    from . import props
    props.generate(w)
