"""Home, splash and loading screens: a moonlit night over a sleepy town, the game's
logo in chunky drawn letters, the night card frame and the small home icons."""

import math
import random

from .svg import Doc, INK, WHITE, CREAM, SHADOW, light, dark, mix, n, star_pts

OL = 6
GOLD, PURPLE, TEAL, RED, GREEN, SKY = "#ffc93c", "#a98bf0", "#3cc6b4", "#ff6b6b", "#6bd66b", "#5ab0ff"
NIGHT_TOP, NIGHT_MID, NIGHT_LOW = "#1b1640", "#352a6e", "#5a4a94"
BG_W, BG_H = 1600, 900  # the 16:9 picture every screen shows whole
# Around it the night goes on (sky, stars, hills, road) so that phones up to 20:9 and tablets down
# to 4:3 see more of it instead of a seam; beyond that the screens fill with bg_fill.
BLEED_X, BLEED_Y = 200, 150
CANVAS_W, CANVAS_H = BG_W + 2 * BLEED_X, BG_H + 2 * BLEED_Y
X0, X1, Y0, Y1 = -BLEED_X, BG_W + BLEED_X, -BLEED_Y, BG_H + BLEED_Y  # the canvas in picture units


# ---------------------------------------------------------------- backgrounds
def stars(d, seed, count, y_max):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(X0, X1), rng.uniform(Y0, y_max)
        r = rng.choice((1.5, 2, 2, 3))
        d.circle(x, y, r, fill=WHITE, opacity=rng.choice((0.45, 0.6, 0.8)))
    for (x, y) in ((230, 120), (1180, 90), (760, 60), (1400, 260)):
        d.poly(star_pts(x, y, 12, 4, 4, rot=0), fill="#fff3c4", opacity=0.8)


def moon(d, x, y, r):
    d.circle(x, y, r * 3, fill=d.rad([(0, "#fff3c4", 0.32), (100, "#fff3c4", 0)]))
    d.circle(x, y, r, fill=d.rad([(0, "#fffbe6"), (100, "#ffe9a8")], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.circle(x - r * 0.3, y + r * 0.2, r * 0.16, fill="#f2d98a")
    d.circle(x + r * 0.35, y - r * 0.25, r * 0.1, fill="#f2d98a")
    d.circle(x + r * 0.2, y + r * 0.45, r * 0.08, fill="#f2d98a")


def hills(d, y, amp, col, seed, waves=3):
    rng = random.Random(seed)
    pts = []
    phase = rng.uniform(0, 6.28)
    # The same waves as across the picture, carried on past its edges.
    for i in range(-5, 46):
        x = BG_W * i / 40
        pts.append((x, y - amp * (0.5 + 0.5 * math.sin(phase + waves * math.pi * i / 40))))
    s = "M%s %s " % (n(pts[0][0]), n(Y1)) + " ".join("L%s %s" % (n(x), n(yy)) for x, yy in pts) + \
        " L%s %sZ" % (n(pts[-1][0]), n(Y1))
    d.path(s, fill=col, stroke=INK, sw=4)


def house(d, x, base, w, h, roof_col, wall_col, lit):
    d.rect(x, base - h, w, h, fill=wall_col, stroke=INK, sw=OL)
    d.poly([(x - 16, base - h), (x + w / 2, base - h - w * 0.55), (x + w + 16, base - h)], fill=roof_col, stroke=INK, sw=OL)
    d.rect(x + w * 0.68, base - h - w * 0.5, w * 0.14, w * 0.32, fill=roof_col, stroke=INK, sw=4)
    cols = 2 if w < 150 else 3
    for i in range(cols):
        wx = x + w * (0.16 + 0.72 * i / max(1, cols - 1)) - 14
        for j, wy in enumerate((base - h + 24, base - h + 24 + h * 0.42)):
            on = lit[(i + j) % len(lit)]
            d.rect(wx, wy, 28, 34, r=4, fill="#ffe27a" if on else "#2f2a4f", stroke=INK, sw=4)
            if on:
                d.rect(wx - 10, wy - 10, 48, 54, r=14, fill="#ffe27a", opacity=0.18)
    d.rect(x + w / 2 - 18, base - 56, 36, 56, r=8, fill=dark(wall_col, 0.35), stroke=INK, sw=4)


def tree(d, x, base, s, col):
    d.rect(x - 8 * s, base - 40 * s, 16 * s, 40 * s, fill="#4a3f66", stroke=INK, sw=4)
    for (dy, r) in ((-70, 46), (-110, 36), (-142, 24)):
        d.circle(x, base + dy * s, r * s, fill=col, stroke=INK, sw=4)


def night_sky(d, seed):
    # Stops placed so the picture's own part keeps the colours it had at 16:9.
    d.rect(X0, Y0, CANVAS_W, CANVAS_H, fill=d.lin([(0, NIGHT_TOP), (12.5, NIGHT_TOP), (57.5, NIGHT_MID),
                                                   (87.5, NIGHT_LOW), (100, NIGHT_LOW)]))
    stars(d, seed, 110, 560)


def home_bg(d):
    night_sky(d, 3)
    moon(d, 1270, 190, 70)
    # Soft clouds drifting past the moon.
    for (x, y, w) in ((1120, 250, 220), (300, 210, 260), (700, 150, 180)):
        d.rect(x, y, w, 44, r=22, fill="#7b6bb8", opacity=0.35)
    hills(d, 730, 70, "#4b3f86", 1)
    house(d, 80, 780, 190, 150, "#7a4a9a", "#8a7ab8", (True, False, True))
    house(d, 1340, 790, 170, 130, "#5a4a94", "#7e8fc0", (False, True))
    tree(d, 330, 770, 1.0, "#3f6e7a")
    tree(d, 1270, 780, 0.8, "#3f6e7a")
    hills(d, 820, 40, "#3b3170", 2, waves=2)
    # Lamp posts along the bottom road.
    for x in (540, 1060):
        d.rect(x - 5, 730, 10, 120, fill="#4a3f66", stroke=INK, sw=3)
        d.circle(x, 722, 18, fill="#ffe27a", stroke=INK, sw=4)
        d.circle(x, 722, 60, fill=d.rad([(0, "#ffe27a", 0.35), (100, "#ffe27a", 0)]))
    d.rect(X0, 850, CANVAS_W, Y1 - 850, fill="#2b2358")
    vignette(d, 0.45)


def splash_bg(d):
    night_sky(d, 5)
    d.circle(800, 420, 440, fill=d.rad([(0, "#c6b3ec", 0.4), (100, "#c6b3ec", 0)]))
    moon(d, 1280, 160, 60)
    hills(d, 740, 60, "#4b3f86", 4)
    house(d, 160, 790, 170, 140, "#7a4a9a", "#8a7ab8", (True, True, False))
    tree(d, 1360, 790, 0.9, "#3f6e7a")
    hills(d, 835, 40, "#3b3170", 6, waves=2)
    vignette(d, 0.5)


def loading_bg(d):
    d.rect(X0, Y0, CANVAS_W, CANVAS_H, fill=d.lin([(0, "#221a4c"), (12.5, "#221a4c"), (87.5, "#3b2f78"),
                                                   (100, "#3b2f78")]))
    stars(d, 9, 90, Y1)
    # The runner's patch of lit floor, under the figure at the centre.
    d.ellipse(800, 605, 260, 40, fill=d.rad([(0, "#fff3a0", 0.35), (100, "#fff3a0", 0)]))
    d.ellipse(800, 603, 120, 16, fill=SHADOW, opacity=0.35)
    # Footprint dashes along the run.
    for x in range(440, 1180, 60):
        d.rect(x, 601, 26, 6, r=3, fill=WHITE, opacity=0.18)
    vignette(d, 0.55, start=65)


def vignette(d, strength, start=70):
    """A dark edge so the screen's borders sit back; as dark at the picture's corners as it was when
    the picture ended there, darker still on the bleed."""
    d.rect(X0, Y0, CANVAS_W, CANVAS_H,
           fill=d.rad([(0, SHADOW, 0), (start, SHADOW, 0), (100, SHADOW, strength)], r="57%"))


def backdrop(fn):
    """Draws a background in picture units onto the larger canvas, the picture in its middle."""
    def draw(d):
        d.open_group(transform="translate(%d %d)" % (BLEED_X, BLEED_Y))
        fn(d)
        d.close_group()
    return draw


def mix_edge(c):
    return mix(c, SHADOW, 0.45)


def bg_fill(d):
    """What lies beyond the picture on screens of another shape: its edges' colours, top to bottom."""
    d.rect(0, 0, 8, 256, fill=d.lin([(0, mix_edge(NIGHT_TOP)), (62, mix_edge(NIGHT_MID)), (80, mix_edge("#4b3f86")),
                                     (100, mix_edge("#2b2358"))]))


# ---------------------------------------------------------------- logo
# Letters as strokes on a 60 x 100 cell; drawn ink-thick first, then in colour.
LETTERS = {
    "N": "M0 100V0L60 100V0",
    "I": "M30 0V100",
    "G": "M58 20A40 50 0 1 0 58 80V56H32",
    "H": "M0 0V100M60 0V100M0 50H60",
    "T": "M0 0H60M30 0V100",
    "R": "M0 100V0H32A24 25 0 0 1 32 50H0M28 50L60 100",
    "A": "M0 100L30 0L60 100M12 64H48",
    "B": "M0 100V0H30A22 25 0 0 1 30 50H0M30 50H34A25 25 0 0 1 34 100H0",
}


def logo(d):
    word = "NIGHTGRAB"
    cell, gap = 60, 26
    total = len(word) * cell + (len(word) - 1) * gap
    d.rect(30, 150, 660, 96, r=48, fill=d.lin([(0, light(PURPLE, 0.15)), (100, dark(PURPLE, 0.2))]), stroke=INK, sw=OL)
    d.rect(60, 160, 200, 12, r=6, fill=WHITE, opacity=0.35)
    # Grab-hand ropes across the ribbon, red and blue like the survivor's reels.
    d.path("M70 214Q360 250 650 206", stroke="#ff4d5e", sw=8)
    d.path("M70 228Q360 190 650 230", stroke="#4da6ff", sw=8)
    scale = 620.0 / total
    d.open_group("translate(%s 26) scale(%s)" % (n(50), n(scale)))
    for layer in ("ink", "gold", "shine"):
        for i, ch in enumerate(word):
            x = i * (cell + gap)
            tilt = (-4, 3, -2, 4, -3, 2, -4, 3, -2)[i]
            d.open_group("translate(%s 20) rotate(%s 30 50)" % (n(x), n(tilt)))
            if layer == "ink":
                d.path(LETTERS[ch], stroke=INK, sw=44)
            elif layer == "gold":
                d.path(LETTERS[ch], stroke=GOLD if ch not in "GRAB" or i < 5 else "#ff9a3d", sw=28)
            else:
                d.open_group("translate(-3 -4)")
                d.path(LETTERS[ch], stroke=WHITE, sw=7, opacity=0.45)
                d.close_group()
            d.close_group()
    d.close_group()
    # Two glowing eyes peeking from the ribbon's end.
    for x in (618, 646):
        d.ellipse(x, 196, 9, 12, fill="#ffe45c", stroke=INK, sw=3)


# ---------------------------------------------------------------- cards and pills
def card_frame(d):
    d.rect(4, 10, 120, 114, r=30, fill=dark(CREAM, 0.35), stroke=INK, sw=OL)
    d.rect(4, 4, 120, 112, r=30, fill=d.lin([(0, light(CREAM, 0.3)), (100, CREAM)]), stroke=INK, sw=OL)
    d.rect(22, 12, 40, 8, r=4, fill=WHITE, opacity=0.6)


def card_picture_frame(d):
    d.rect(3, 3, 220, 126, r=14, stroke=INK, sw=OL)
    d.rect(9, 9, 208, 114, r=10, stroke=WHITE, sw=3, opacity=0.35)


def currency_pill(d):
    d.rect(3, 5, 118, 54, r=27, fill=SHADOW, opacity=0.55)
    d.rect(3, 3, 118, 54, r=27, fill="#2b2340", opacity=0.55, stroke=light(PURPLE, 0.2), sw=4)


def icon_spin(d):
    cx, cy, r = 64, 62, 50
    cols = (GOLD, RED, SKY, GREEN, PURPLE, "#ff9a3d", TEAL, "#ff8fc1")
    d.circle(cx, cy + 4, r + 4, fill=dark(PURPLE, 0.4), stroke=INK, sw=OL)
    for i, c in enumerate(cols):
        a0, a1 = math.radians(i * 45 - 90), math.radians((i + 1) * 45 - 90)
        d.path("M%s %sL%s %sA%s %s 0 0 1 %s %sZ" % (n(cx), n(cy), n(cx + r * math.cos(a0)), n(cy + r * math.sin(a0)),
                                                  n(r), n(r), n(cx + r * math.cos(a1)), n(cy + r * math.sin(a1))),
               fill=c, stroke=INK, sw=3)
    d.circle(cx, cy, r, stroke=INK, sw=OL)
    d.circle(cx, cy, 12, fill=WHITE, stroke=INK, sw=4)
    d.poly([(cx - 12, 4), (cx + 12, 4), (cx, 24)], fill=RED, stroke=INK, sw=4)


def icon_trophy(d):
    d.path("M34 24H94V50Q94 82 64 86Q34 82 34 50Z", fill=d.lin([(0, light(GOLD, 0.3)), (100, GOLD)]), stroke=INK, sw=OL)
    d.path("M34 34Q14 34 16 52Q18 66 38 66", stroke=INK, sw=OL)
    d.path("M94 34Q114 34 112 52Q110 66 90 66", stroke=INK, sw=OL)
    d.rect(56, 86, 16, 14, fill=dark(GOLD, 0.2), stroke=INK, sw=5)
    d.rect(38, 100, 52, 16, r=5, fill=dark(GOLD, 0.25), stroke=INK, sw=5)
    d.rect(44, 32, 10, 30, r=5, fill=WHITE, opacity=0.45)


def icon_skull(d):
    d.path("M64 14Q108 14 108 56Q108 78 92 86V106H36V86Q20 78 20 56Q20 14 64 14Z", fill="#f4f1ea", stroke=INK, sw=OL)
    d.ellipse(45, 58, 13, 15, fill=INK)
    d.ellipse(83, 58, 13, 15, fill=INK)
    d.poly([(64, 70), (57, 84), (71, 84)], fill=INK)
    for x in (50, 64, 78):
        d.line(x, 94, x, 106, stroke=INK, sw=4)
    d.ellipse(46, 30, 12, 6, fill=WHITE, opacity=0.6)


def icon_video(d):
    d.rect(10, 32, 80, 64, r=14, fill=d.lin([(0, light(RED, 0.2)), (100, RED)]), stroke=INK, sw=OL)
    d.poly([(90, 52), (118, 36), (118, 92), (90, 76)], fill=dark(RED, 0.15), stroke=INK, sw=OL)
    d.poly([(40, 46), (40, 82), (66, 64)], fill=WHITE, stroke=INK, sw=4)


ITEMS = {
    "home/home_bg": (CANVAS_W, CANVAS_H, backdrop(home_bg)),
    "home/splash_bg": (CANVAS_W, CANVAS_H, backdrop(splash_bg)),
    "home/loading_bg": (CANVAS_W, CANVAS_H, backdrop(loading_bg)),
    "home/bg_fill": (8, 256, bg_fill),
    "home/logo": (720, 283, logo),
    "home/card_frame": (128, 128, card_frame),
    "home/card_picture_frame": (226, 132, card_picture_frame),
    "home/currency_pill": (124, 62, currency_pill),
    "home/icon_spin": (128, 128, icon_spin),
    "home/icon_trophy": (128, 128, icon_trophy),
    "home/icon_skull": (128, 128, icon_skull),
    "home/icon_video": (128, 128, icon_video),
}


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh, prefix="h")
        fn(d)
        w.write(name, d)
