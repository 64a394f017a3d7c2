"""Decor props for the levels, seen from the three-quarter view: a light top
face over a darker front face, one outline colour, few details."""

from .svg import Doc, INK, INK_SOFT, SHADOW, WHITE, light, dark, n, star_pts

OL = 3
WOOD = "#c98f5a"
METAL = "#9fb0c4"
GREEN = "#7bd36a"


def block(d, x, y, w, h, depth, col, r=4):
    """A box: top face from y to y+depth, front face below it to y+h."""
    d.rect(x, y + depth - r, w, h - depth + r, r=r, fill=dark(col, 0.12), stroke=INK, sw=OL)
    d.rect(x, y, w, depth, r=r, fill=light(col, 0.12), stroke=INK, sw=OL)


def shadow(d, cx, cy, rx, ry):
    d.ellipse(cx, cy, rx, ry, fill=SHADOW, opacity=0.28)


def desk(d):
    shadow(d, 64, 84, 60, 8)
    block(d, 6, 20, 116, 62, 36, WOOD)
    d.rect(14, 62, 24, 8, r=3, fill=dark(WOOD, 0.3))
    d.rect(90, 62, 24, 8, r=3, fill=dark(WOOD, 0.3))
    d.rect(70, 4, 40, 30, r=4, fill="#55506a", stroke=INK, sw=OL)
    d.rect(74, 8, 32, 20, r=2, fill="#7ff3ff", opacity=0.8)
    d.rect(20, 28, 30, 10, r=2, fill="#f4f1ea", stroke=INK, sw=2)


def office_chair(d):
    shadow(d, 32, 58, 22, 5)
    d.rect(14, 6, 36, 30, r=10, fill="#5a6e9c", stroke=INK, sw=OL)
    d.ellipse(32, 40, 20, 10, fill="#6f84b4", stroke=INK, sw=OL)
    d.line(32, 48, 32, 56, stroke=INK, sw=4)
    d.line(18, 58, 46, 58, stroke=INK, sw=4)


def plant(d):
    shadow(d, 32, 60, 20, 5)
    for (x, y, a) in ((20, 24, -30), (44, 22, 30), (32, 12, 0), (26, 30, -60), (40, 30, 60)):
        d.open_group("rotate(%d %s %s)" % (a, n(x), n(y + 10)))
        d.ellipse(x, y, 7, 14, fill=GREEN if a % 60 else dark(GREEN, 0.15), stroke=INK, sw=2.5)
        d.close_group()
    d.path("M18 38H46L42 60H22Z", fill="#e07a3c", stroke=INK, sw=OL)
    d.rect(16, 36, 32, 7, r=3, fill=light("#e07a3c", 0.2), stroke=INK, sw=OL)


def water_cooler(d):
    shadow(d, 32, 92, 22, 5)
    d.rect(14, 4, 36, 34, r=14, fill="#8fd0f0", stroke=INK, sw=OL, opacity=0.95)
    d.path("M22 12Q26 8 30 10", stroke=WHITE, sw=3)
    block(d, 12, 36, 40, 56, 10, "#e8eef5")
    d.rect(20, 56, 8, 6, r=2, fill="#4da6ff")
    d.rect(36, 56, 8, 6, r=2, fill="#ff6b5b")


def bookshelf(d):
    shadow(d, 48, 124, 44, 6)
    block(d, 4, 4, 88, 118, 14, WOOD)
    cols = ["#ff6b5b", "#5aa9f0", "#ffc94a", "#7bd36a", "#9b7be8", "#ff8fc1"]
    for row, y in enumerate((24, 56, 88)):
        d.line(10, y + 28, 86, y + 28, stroke=dark(WOOD, 0.35), sw=4)
        x = 12
        i = row
        while x < 80:
            w = 8 + (i * 5) % 6
            d.rect(x, y + 4 + (i % 3), w, 24 - (i % 3), r=1.5, fill=cols[i % len(cols)], stroke=INK, sw=1.5)
            x += w + 2
            i += 1


def sofa(d):
    shadow(d, 64, 70, 60, 7)
    block(d, 6, 8, 116, 58, 26, "#c76f8f", r=10)
    block(d, 16, 30, 96, 30, 12, light("#c76f8f", 0.1), r=8)
    d.rect(2, 26, 18, 40, r=8, fill="#b45e7e", stroke=INK, sw=OL)
    d.rect(108, 26, 18, 40, r=8, fill="#b45e7e", stroke=INK, sw=OL)


def table_round(d):
    shadow(d, 48, 78, 36, 6)
    d.rect(42, 40, 12, 36, fill=dark(WOOD, 0.25), stroke=INK, sw=OL)
    d.ellipse(48, 36, 42, 20, fill=dark(WOOD, 0.1), stroke=INK, sw=OL)
    d.ellipse(48, 32, 42, 20, fill=light(WOOD, 0.15), stroke=INK, sw=OL)
    d.ellipse(40, 28, 9, 5, fill="#f4f1ea", stroke=INK, sw=2)


def school_desk(d):
    shadow(d, 40, 58, 34, 5)
    block(d, 6, 10, 68, 36, 22, "#e0b070")
    d.line(12, 46, 12, 58, stroke=METAL, sw=4)
    d.line(68, 46, 68, 58, stroke=METAL, sw=4)
    d.rect(16, 14, 18, 12, r=2, fill="#f4f1ea", stroke=INK, sw=2)
    d.line(46, 18, 62, 16, stroke="#ff6b5b", sw=3)


def blackboard(d):
    d.rect(4, 6, 184, 74, r=6, fill=WOOD, stroke=INK, sw=OL)
    d.rect(12, 12, 168, 60, r=3, fill="#3f6b5a", stroke=INK, sw=2)
    d.path("M24 30Q34 20 44 30T64 30", stroke=WHITE, sw=3, opacity=0.8)
    d.path("M80 24H120M80 36H110M130 28L150 48M150 28L130 48", stroke=WHITE, sw=3, opacity=0.8)
    d.rect(20, 78, 150, 6, r=2, fill=dark(WOOD, 0.2), stroke=INK, sw=2)


def bench(d):
    shadow(d, 64, 46, 60, 5)
    block(d, 4, 10, 120, 28, 14, WOOD)
    d.line(14, 38, 14, 46, stroke=INK_SOFT, sw=5)
    d.line(114, 38, 114, 46, stroke=INK_SOFT, sw=5)


def hospital_bed(d):
    shadow(d, 64, 180, 60, 8)
    d.rect(8, 4, 112, 20, r=6, fill=METAL, stroke=INK, sw=OL)
    block(d, 12, 16, 104, 160, 140, "#e8f6f3", r=10)
    d.rect(24, 26, 80, 28, r=12, fill=WHITE, stroke=INK, sw=2.5)
    d.rect(16, 70, 96, 90, r=10, fill="#8fd0c4", stroke=INK, sw=2.5)
    d.line(16, 84, 112, 84, stroke=light("#8fd0c4", 0.4), sw=4)


def curtain(d):
    d.line(2, 6, 126, 6, stroke=METAL, sw=6)
    x = 4
    for i in range(8):
        d.path("M%s 8Q%s 60 %s 120H%sQ%s 60 %s 8Z" % (n(x), n(x - 4), n(x), n(x + 16), n(x + 20), n(x + 16)),
               fill="#a5d6e8" if i % 2 == 0 else "#8fc4d9", stroke=INK, sw=2)
        x += 15


def wheelchair(d):
    shadow(d, 40, 74, 32, 5)
    d.circle(26, 50, 22, stroke=INK_SOFT, sw=6)
    d.circle(26, 50, 22, stroke=METAL, sw=3)
    d.rect(24, 14, 36, 30, r=6, fill="#5aa9f0", stroke=INK, sw=OL)
    d.rect(44, 4, 12, 40, r=5, fill="#4a8fd4", stroke=INK, sw=OL)
    d.circle(62, 66, 6, fill=INK_SOFT)


def iv_stand(d):
    shadow(d, 24, 120, 18, 4)
    d.line(24, 10, 24, 118, stroke=METAL, sw=4)
    d.line(10, 118, 38, 118, stroke=INK_SOFT, sw=4)
    d.line(12, 10, 36, 10, stroke=METAL, sw=4)
    d.rect(14, 14, 20, 28, r=6, fill="#cfe9ff", stroke=INK, sw=2.5, opacity=0.95)
    d.path("M24 42Q30 70 24 90", stroke="#cfe9ff", sw=2)


def crate(d):
    shadow(d, 32, 60, 28, 5)
    block(d, 4, 4, 56, 54, 18, "#d9a05f")
    d.path("M8 26L56 54M56 26L8 54", stroke=dark("#d9a05f", 0.3), sw=4)
    d.rect(8, 26, 48, 28, stroke=dark("#d9a05f", 0.3), sw=3)


def barrel(d):
    shadow(d, 32, 74, 26, 5)
    d.path("M8 14Q4 42 8 68Q32 78 56 68Q60 42 56 14Z", fill="#5aa9a0", stroke=INK, sw=OL)
    d.ellipse(32, 14, 24, 8, fill=light("#5aa9a0", 0.3), stroke=INK, sw=OL)
    d.path("M7 34Q32 42 57 34M7 54Q32 62 57 54", stroke=dark("#5aa9a0", 0.3), sw=3)


def pallet(d):
    shadow(d, 48, 40, 46, 5)
    d.rect(4, 8, 88, 24, r=2, fill="#e0b070", stroke=INK, sw=OL)
    for x in (10, 40, 70):
        d.rect(x, 8, 16, 24, fill=dark("#e0b070", 0.15))
    d.rect(4, 28, 88, 8, r=2, fill=dark("#e0b070", 0.25), stroke=INK, sw=2)


def shelf(d):
    shadow(d, 64, 126, 60, 6)
    for x in (6, 116):
        d.rect(x, 4, 6, 120, fill="#6e7a90", stroke=INK, sw=2)
    for y in (30, 70, 110):
        d.rect(4, y, 120, 8, r=2, fill="#ff9a3d", stroke=INK, sw=2)
    for (x, y, w, h) in ((16, 8, 30, 22), (50, 14, 24, 16), (80, 6, 32, 24), (18, 50, 40, 20), (66, 46, 26, 24),
                         (26, 88, 28, 22), (62, 92, 44, 18)):
        d.rect(x, y, w, h, r=2, fill="#d9a05f", stroke=INK, sw=2)
        d.line(x + w / 2, y, x + w / 2, y + h, stroke="#f2dfae", sw=3)


def boxes(d):
    shadow(d, 40, 70, 36, 5)
    block(d, 4, 30, 44, 38, 12, "#d9a05f")
    block(d, 36, 36, 40, 32, 11, "#e6b070")
    block(d, 14, 4, 36, 32, 11, "#e0a868")
    for (x, y) in ((26, 30), (56, 36), (32, 4)):
        d.line(x, y, x, y + 11, stroke="#f2dfae", sw=3)


def train_seat(d):
    shadow(d, 48, 66, 44, 5)
    d.rect(6, 4, 84, 28, r=8, fill="#5a8fc4", stroke=INK, sw=OL)
    block(d, 6, 26, 84, 36, 20, "#6fa0d4", r=8)
    d.line(48, 8, 48, 60, stroke=dark("#5a8fc4", 0.3), sw=3)


def ticket_machine(d):
    shadow(d, 32, 124, 28, 5)
    block(d, 6, 4, 52, 118, 12, "#ff9a3d", r=8)
    d.rect(14, 24, 36, 26, r=4, fill="#2f3a4f", stroke=INK, sw=2.5)
    d.rect(18, 28, 28, 10, r=2, fill="#7ff3ff", opacity=0.8)
    for i in range(3):
        for j in range(3):
            d.rect(16 + i * 11, 58 + j * 10, 8, 7, r=2, fill="#f4f1ea")
    d.rect(18, 96, 28, 6, r=3, fill=INK)


def trash_can(d):
    shadow(d, 24, 58, 18, 4)
    d.path("M8 14L12 56H36L40 14Z", fill="#7bb88a", stroke=INK, sw=OL)
    d.rect(4, 8, 40, 9, r=4, fill=light("#7bb88a", 0.2), stroke=INK, sw=OL)
    d.path("M18 24V48M30 24V48", stroke=dark("#7bb88a", 0.3), sw=3)


def lamp_post(d):
    shadow(d, 24, 186, 18, 4)
    d.ellipse(24, 24, 40, 40, fill=d.rad([(0, "#fff3a0", 0.6), (100, "#fff3a0", 0)]))
    d.rect(20, 30, 8, 156, r=3, fill="#55506a", stroke=INK, sw=2)
    d.path("M10 30H38L32 14H16Z", fill="#55506a", stroke=INK, sw=2.5)
    d.circle(24, 24, 7, fill="#fff3a0")
    d.rect(12, 180, 24, 8, r=3, fill="#55506a", stroke=INK, sw=2)


def rug(d):
    d.rect(4, 4, 120, 72, r=14, fill="#c9a0d9", stroke=INK, sw=OL)
    d.rect(14, 14, 100, 52, r=10, stroke="#fff1d6", sw=4)
    d.poly(star_pts(64, 40, 14, 6), fill="#ffe066")


def wall_clock(d):
    d.circle(24, 24, 20, fill="#f4f1ea", stroke=INK, sw=OL)
    d.line(24, 24, 24, 12, stroke=INK, sw=3)
    d.line(24, 24, 32, 28, stroke="#ff6b5b", sw=3)
    d.circle(24, 24, 2.5, fill=INK)


def printer(d):
    shadow(d, 40, 58, 34, 5)
    block(d, 6, 14, 68, 42, 18, "#d9dde6")
    d.rect(20, 4, 40, 14, r=2, fill=WHITE, stroke=INK, sw=2)
    d.rect(18, 40, 44, 6, r=2, fill=INK_SOFT)
    d.circle(64, 24, 3, fill=GREEN)


def vending_machine(d):
    shadow(d, 40, 124, 36, 5)
    block(d, 6, 4, 68, 118, 12, "#ff6b5b", r=8)
    d.rect(14, 22, 36, 74, r=4, fill="#cfe9ff", stroke=INK, sw=2.5)
    cols = ["#ffc94a", "#7bd36a", "#5aa9f0", "#ff8fc1"]
    for j in range(4):
        for i in range(3):
            d.rect(18 + i * 11, 28 + j * 17, 8, 12, r=2, fill=cols[(i + j) % 4])
    d.rect(56, 30, 12, 20, r=3, fill="#2f3a4f")
    d.rect(16, 102, 34, 10, r=3, fill=INK)


def fire_extinguisher(d):
    shadow(d, 20, 60, 12, 3)
    d.rect(10, 16, 20, 44, r=8, fill="#e8503f", stroke=INK, sw=OL)
    d.rect(14, 6, 12, 12, r=3, fill="#55506a", stroke=INK, sw=2)
    d.path("M26 10Q36 12 34 26", stroke=INK, sw=3)
    d.rect(12, 30, 16, 10, r=2, fill="#f4f1ea")


def exit_sign(d):
    d.rect(4, 4, 88, 40, r=8, fill="#5fbf5a", stroke=INK, sw=OL)
    d.path("M22 32L34 14M30 22L40 24M24 24L20 30", stroke=WHITE, sw=4)
    d.path("M52 24H80M70 14L80 24L70 34", stroke=WHITE, sw=5)


def cone(d):
    shadow(d, 24, 56, 20, 4)
    d.path("M16 8H32L42 52H6Z", fill="#ff9a3d", stroke=INK, sw=OL)
    d.path("M12 28H36L38 38H10Z", fill=WHITE)
    d.rect(2, 50, 44, 7, r=3, fill=dark("#ff9a3d", 0.2), stroke=INK, sw=2)


def locker_row(d):
    shadow(d, 96, 124, 92, 6)
    for i in range(4):
        x = 4 + i * 46
        d.rect(x, 4, 46, 118, r=4, fill="#5aa9f0" if i % 2 == 0 else "#6fb4f4", stroke=INK, sw=OL)
        for y in (14, 22, 30):
            d.rect(x + 10, y, 26, 3, r=1.5, fill=dark("#5aa9f0", 0.35))
        d.rect(x + 36, 60, 4, 14, r=2, fill=INK_SOFT)


def copier(d):
    shadow(d, 48, 92, 44, 5)
    block(d, 6, 20, 84, 70, 22, "#d9dde6")
    d.rect(14, 8, 60, 16, r=3, fill="#c0c6d4", stroke=INK, sw=2.5)
    d.rect(20, 50, 56, 8, r=2, fill=INK_SOFT)
    d.rect(20, 64, 56, 8, r=2, fill=INK_SOFT)
    d.rect(70, 28, 12, 8, r=2, fill="#7ff3ff")


def train_car(d):
    """A parked carriage seen from above-front: the long train decoration (8 x 3 units)."""
    d.rect(4, 10, 504, 176, r=26, fill="#5a8fc4", stroke=INK, sw=OL + 1)
    d.rect(4, 10, 504, 40, r=20, fill="#c9d3e0", stroke=INK, sw=OL)
    for x in range(28, 480, 76):
        d.rect(x, 64, 56, 48, r=10, fill="#fff3a0", stroke=INK, sw=OL)
        d.path("M%s 104L%s 72" % (n(x + 10), n(x + 30)), stroke=WHITE, sw=4, opacity=0.6)
    d.rect(4, 128, 504, 14, fill="#f2c14e")
    d.rect(4, 160, 504, 26, r=10, fill="#4a5a6e", stroke=INK, sw=OL)
    for x in range(40, 500, 110):
        d.circle(x, 186, 12, fill="#3a3350", stroke=INK, sw=OL)


def rail_track(d):
    d.rect(0, 0, 64, 64, fill="#8a7f72")
    for y in (4, 24, 44):
        d.rect(0, y, 64, 12, r=2, fill="#a0785a", stroke=dark("#a0785a", 0.3), sw=2)
    d.rect(14, 0, 6, 64, fill="#c9d3e0")
    d.rect(44, 0, 6, 64, fill="#c9d3e0")


PROPS = {
    "desk": (128, 90, desk), "office_chair": (64, 64, office_chair), "plant": (64, 64, plant),
    "water_cooler": (64, 96, water_cooler), "bookshelf": (96, 128, bookshelf), "sofa": (128, 80, sofa),
    "table_round": (96, 84, table_round), "school_desk": (80, 64, school_desk), "blackboard": (192, 88, blackboard),
    "bench": (128, 52, bench), "hospital_bed": (128, 190, hospital_bed), "curtain": (128, 124, curtain),
    "wheelchair": (80, 80, wheelchair), "iv_stand": (48, 128, iv_stand), "crate": (64, 64, crate),
    "barrel": (64, 80, barrel), "pallet": (96, 46, pallet), "shelf": (128, 132, shelf), "boxes": (80, 76, boxes),
    "train_seat": (96, 72, train_seat), "ticket_machine": (64, 128, ticket_machine), "trash_can": (48, 64, trash_can),
    "lamp_post": (48, 192, lamp_post), "rug": (128, 80, rug), "wall_clock": (48, 48, wall_clock),
    "printer": (80, 64, printer), "vending_machine": (80, 128, vending_machine),
    "fire_extinguisher": (40, 64, fire_extinguisher), "exit_sign": (96, 48, exit_sign), "cone": (48, 60, cone),
    "locker_row": (192, 128, locker_row), "copier": (96, 96, copier), "train_car": (512, 192, train_car),
}

# names a level may use for the same picture
ALIASES = {}


def generate(w):
    for name, (ww, hh, fn) in PROPS.items():
        d = Doc(ww, hh)
        fn(d)
        w.write("props/" + name, d)
    for alias, name in ALIASES.items():
        ww, hh, fn = PROPS[name]
        d = Doc(ww, hh)
        fn(d)
        w.write("props/" + alias, d)
    d = Doc(64, 64)
    rail_track(d)
    w.write("tiles/rail_track", d)
