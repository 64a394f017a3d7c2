"""Survivor parts and the 33 skins ("Char/B" 0-23, "Char/A" 0-8)."""

from .svg import INK, INK_SOFT, SHADOW, WHITE, mix, light, dark, n, star_pts
from .figure import Part, compose, parts_json
from . import skins_table

PPU = 128          # pixels per world unit; a survivor stands about 1 unit tall
OL = 4             # outline width
GLOVE = "#fbf6ec"
YELLOW_BADGE = "#ffd23f"
BLUSH = "#ff8fa3"
PACK = "#e7a548"
RIGHT_CUFF = "#ff4d5e"   # the right grab-hand: objects and machines (red target ring)
LEFT_CUFF = "#4da6ff"    # the left grab-hand: door switches (blue target ring)


# ---------------------------------------------------------------- torso
def hw(y):
    """Half width of the torso at height y (part coordinates)."""
    return 17 + (y - 8) / 40.0 * 6


def torso_d(cx=30, top=8, bot=48, wt=17, wb=23):
    return ("M%s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        n(cx - wt + 7), n(top), n(cx + wt - 7), n(top), n(cx + wt), n(top), n(cx + wt + 0.7), n(top + 7),
        n(cx + wb), n(bot - 8), n(cx + wb + 0.5), n(bot), n(cx + wb - 9), n(bot),
        n(cx - wb + 9), n(bot), n(cx - wb - 0.5), n(bot), n(cx - wb), n(bot - 8),
        n(cx - wt - 0.7), n(top + 7), n(cx - wt), n(top), n(cx - wt + 7), n(top)))


def band(d, y0, y1, col, inset=1.5, opacity=None):
    d.poly([(30 - hw(y0) + inset, y0), (30 + hw(y0) - inset, y0), (30 + hw(y1) - inset, y1),
            (30 - hw(y1) + inset, y1)], fill=col, opacity=opacity)


def draw_body(sk):
    main, sec, acc = sk["main"], sk["second"], sk["accent"]
    kind = sk["outfit"]

    def draw(d):
        if kind == "cape":
            d.path("M12 12Q30 2 48 12L56 50Q30 56 4 50Z", fill=sec, stroke=INK, sw=OL)
        if kind == "robe":
            d.path(torso_d(bot=50, wb=25), fill=d.lin([(0, light(main, 0.2)), (100, dark(main, 0.15))]),
                   stroke=INK, sw=OL)
        else:
            d.path(torso_d(), fill=d.lin([(0, light(main, 0.18)), (100, dark(main, 0.12))]), stroke=INK, sw=OL)
        if kind == "stripes":
            for y in (16, 26, 36):
                band(d, y, y + 5, sec)
        elif kind == "overalls":
            d.path("M17 22H43L46 46H14Z", fill=sec)
            d.rect(22, 24, 16, 9, r=3, fill=light(sec, 0.2))
            d.line(20, 10, 19, 24, stroke=sec, sw=4)
            d.line(40, 10, 41, 24, stroke=sec, sw=4)
            d.circle(19, 24, 2, fill=acc)
            d.circle(41, 24, 2, fill=acc)
        elif kind == "dots":
            for (x, y) in ((22, 18), (36, 16), (29, 28), (19, 37), (41, 32), (33, 41)):
                d.circle(x, y, 2.6, fill=sec)
        elif kind == "hoodie":
            d.path("M19 9Q30 20 41 9", stroke=dark(main, 0.2), sw=3)
            d.line(30, 16, 30, 46, stroke=dark(main, 0.25), sw=2)
            d.rect(20, 32, 20, 9, r=4, fill=dark(main, 0.1), stroke=dark(main, 0.3), sw=2)
            d.line(27, 14, 26, 22, stroke=sec, sw=2)
            d.line(33, 14, 34, 22, stroke=sec, sw=2)
        elif kind == "coat":
            d.path("M30 12L20 10L24 24Z", fill=dark(main, 0.15))
            d.path("M30 12L40 10L36 24Z", fill=dark(main, 0.15))
            d.path("M24 10L30 30L36 10Z", fill=sec)
            d.line(30, 30, 30, 46, stroke=dark(main, 0.3), sw=2)
            for y in (34, 41):
                d.circle(33.5, y, 1.8, fill=acc)
            d.line(10, 36, 50, 36, stroke=dark(main, 0.25), sw=3) if sk.get("belt") else None
        elif kind == "robe":
            for (x, y, r) in ((21, 22, 4), (38, 32, 3.2), (26, 40, 2.6)):
                d.poly(star_pts(x, y, r, r * 0.45), fill=sec)
            d.path("M24 9L30 20L36 9", stroke=acc, sw=3)
        elif kind == "onesie":
            d.ellipse(30, 32, 12, 11, fill=light(main, 0.45))
            if sk.get("spots"):
                d.circle(19, 18, 2.5, fill=sec)
                d.circle(42, 40, 2.5, fill=sec)
        elif kind == "cape":
            d.path("M19 9L30 22L41 9", fill=acc)
            band(d, 40, 44, dark(main, 0.2))
            d.circle(30, 42, 2.5, fill=sec)
        elif kind == "suit":
            d.rect(21, 20, 18, 12, r=3, fill=sec, stroke=INK_SOFT, sw=2)
            d.circle(26, 26, 2, fill=acc)
            d.circle(33, 26, 2, fill=light(acc, 0.4))
            band(d, 40, 44, dark(main, 0.2))
        elif kind == "jersey":
            band(d, 14, 18, sec)
            d.poly(star_pts(30, 30, 7, 3), fill=sec)
        elif kind == "pajama":
            d.path("M20 9L30 17L40 9", fill=sec, stroke=INK_SOFT, sw=2)
            for y in (22, 30, 38):
                d.circle(30, y, 1.8, fill=acc)
            for (x, y) in ((21, 27), (39, 35)):
                d.path("M%s %sq3 -4 6 0" % (n(x - 3), n(y)), stroke=sec, sw=2)
        elif kind == "bee":
            for y in (20, 32):
                band(d, y, y + 6, sec)
        elif kind == "armor":
            d.path("M20 12H40L38 30Q30 36 22 30Z", fill=sec, stroke=INK_SOFT, sw=2)
            d.poly([(30, 16), (33, 22), (30, 28), (27, 22)], fill=acc)
            band(d, 40, 44, dark(main, 0.25))
        elif kind == "fire":
            band(d, 22, 26, sec)
            band(d, 36, 40, sec)
            d.line(30, 10, 30, 46, stroke=dark(main, 0.3), sw=2)
        elif kind == "sheet":
            d.path("M6 44Q12 52 18 46Q24 54 30 46Q36 54 42 46Q48 52 54 44L50 30Q30 26 10 30Z", fill=main,
                   stroke=INK, sw=OL)
            d.ellipse(30, 30, 12, 6, fill=sec, opacity=0.4)
        elif kind == "snowman":
            for y in (20, 30, 40):
                d.circle(30, y, 2.8, fill=sec)
        elif kind == "wraps":
            for (y, a) in ((14, 4), (23, -3), (32, 4), (41, -3)):
                d.path("M%s %sL%s %s" % (n(30 - hw(y) + 1), n(y), n(30 + hw(y) - 1), n(y + a)), stroke=sec, sw=2.5)
        # soft top light so the figure reads round
        d.ellipse(23, 17, 4, 2.5, fill=WHITE, opacity=0.35)
        neck = sk.get("neck")
        if neck == "scarf":
            d.path("M17 9Q30 17 43 9L44 14Q30 22 16 14Z", fill=acc, stroke=INK, sw=2.5)
            d.path("M36 15L40 28L34 28Z", fill=acc, stroke=INK, sw=2.5)
        elif neck == "bowtie":
            d.path("M30 12L22 8V17ZM30 12L38 8V17Z", fill=acc, stroke=INK, sw=2)
            d.circle(30, 12, 2.2, fill=dark(acc, 0.2))
        elif neck == "kerchief":
            d.path("M19 9L41 9L30 24Z", fill=acc, stroke=INK, sw=2.5)
            d.circle(30, 12, 2.5, fill=dark(acc, 0.2))
        elif neck == "collar":
            d.path("M14 12L22 2L30 10L38 2L46 12L40 16L30 12L20 16Z", fill=acc, stroke=INK, sw=2.5)
        elif neck == "bib":
            d.ellipse(30, 14, 9, 5, fill=WHITE, stroke=INK_SOFT, sw=2)
        elif neck == "medal":
            d.path("M25 9L30 20L35 9", stroke=acc, sw=2.5)
            d.circle(30, 22, 4, fill="#ffcf3f", stroke=INK, sw=2)
    return draw


# ---------------------------------------------------------------- head
HEAD_C = (50, 72)


def hair_cap(d, col, fringe="bumpy"):
    if fringe == "bumpy":
        d.path("M18 68Q15 38 50 37Q85 38 82 68Q76 54 64 55Q57 46 48 53Q38 48 31 57Q22 57 18 68Z",
               fill=col, stroke=INK, sw=OL)
    elif fringe == "straight":
        d.path("M17 74Q14 37 50 37Q86 37 83 74Q80 62 78 58H22Q20 62 17 74Z", fill=col, stroke=INK, sw=OL)
    elif fringe == "side":
        d.path("M18 66Q16 36 52 37Q84 38 82 62Q70 46 44 56Q30 60 18 66Z", fill=col, stroke=INK, sw=OL)
    elif fringe == "short":
        d.path("M21 60Q22 39 50 39Q78 39 79 60Q66 48 50 50Q34 48 21 60Z", fill=col, stroke=INK, sw=OL)
    d.path("M34 45Q44 40 56 42", stroke=light(col, 0.35), sw=3)


def hood_back(d, col):
    d.ellipse(50, 70, 40, 37, fill=col, stroke=INK, sw=OL)


def hood_rim(d, col):
    d.path("M16 70Q16 36 50 35Q84 36 84 70Q78 50 50 49Q22 50 16 70Z", fill=light(col, 0.15), stroke=INK, sw=OL)


def draw_headwear(d, sk, stage):
    """stage 'back' draws behind the face, 'front' over it."""
    hw_ = sk.get("hair", "tuft")
    hc = sk.get("hair_col", "#6b4a3a")
    hat = sk.get("hat")
    hatc = sk.get("hat_col", sk["accent"])
    if stage == "back":
        if hw_ in ("bob", "long"):
            d.path("M14 74Q10 34 50 32Q90 34 86 74Q88 96 74 98H26Q12 96 14 74Z", fill=dark(hc, 0.08),
                   stroke=INK, sw=OL)
        if hw_ == "afro":
            for (x, y, r) in ((24, 50, 16), (50, 36, 20), (76, 50, 16), (34, 38, 15), (66, 38, 15)):
                d.circle(x, y, r, fill=hc, stroke=INK, sw=OL)
        if hw_ == "pigtails":
            for x in (12, 88):
                d.circle(x, 68, 11, fill=hc, stroke=INK, sw=OL)
        if hat == "astro":
            hood_back(d, hatc)
            d.rect(20, 92, 60, 10, r=5, fill=sk["second"], stroke=INK, sw=3)
        if hat in ("hood_cat", "hood_bunny", "hood_frog", "hood_dino", "hood"):
            if hat == "hood_bunny":
                for (x, a) in ((34, -12), (62, 10)):
                    d.open_group("rotate(%d %d 40)" % (a, x))
                    d.ellipse(x, 18, 9, 22, fill=hatc, stroke=INK, sw=OL)
                    d.ellipse(x, 20, 4, 14, fill=BLUSH, opacity=0.7)
                    d.close_group()
            if hat == "hood_cat":
                d.path("M20 50L24 22L42 38Z", fill=hatc, stroke=INK, sw=OL)
                d.path("M80 50L76 22L58 38Z", fill=hatc, stroke=INK, sw=OL)
                d.path("M25 42L27 30L35 38Z", fill=BLUSH, opacity=0.8)
                d.path("M75 42L73 30L65 38Z", fill=BLUSH, opacity=0.8)
            if hat == "hood_dino":
                d.path("M30 36L36 20L44 33L52 16L60 33L68 22L72 38Z", fill=sk["second"], stroke=INK, sw=OL)
            hood_back(d, hatc)
        return
    # front
    if hat is None or hat in ("headband", "headphones", "mirror", "mask_up", "antennae", "bow", "headlamp"):
        if hw_ in ("tuft", "curly"):
            hair_cap(d, hc, "bumpy")
        elif hw_ in ("bob", "long", "bowl"):
            hair_cap(d, hc, "straight")
        elif hw_ == "slick":
            hair_cap(d, hc, "side")
        elif hw_ == "spiky":
            d.path("M18 66L14 44L28 48L26 28L40 40L48 20L56 38L70 26L70 44L86 42L82 66Q70 52 50 54Q30 52 18 66Z",
                   fill=hc, stroke=INK, sw=OL)
        elif hw_ == "bun":
            d.circle(50, 30, 12, fill=hc, stroke=INK, sw=OL)
            hair_cap(d, hc, "short")
        elif hw_ in ("pigtails", "short"):
            hair_cap(d, hc, "short")
        elif hw_ == "afro":
            for (x, y) in ((28, 50), (40, 44), (52, 43), (64, 45), (74, 52)):
                d.circle(x, y, 8, fill=hc, stroke=INK, sw=3)
        elif hw_ == "bald":
            pass
    if hat == "cap":
        d.path("M18 62Q18 32 50 32Q80 32 82 60Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M60 58Q84 52 98 60Q92 66 66 64Z", fill=dark(hatc, 0.15), stroke=INK, sw=OL)
        d.circle(50, 33, 3.5, fill=sk["second"], stroke=INK, sw=2)
        d.path("M30 42Q40 36 52 37", stroke=light(hatc, 0.4), sw=3)
    elif hat == "cap_back":
        d.path("M18 60Q18 32 50 32Q82 32 82 62Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M22 56Q6 52 2 58Q8 64 28 62Z", fill=dark(hatc, 0.15), stroke=INK, sw=OL)
    elif hat == "beanie":
        d.path("M18 62Q16 28 50 28Q84 28 82 62Z", fill=hatc, stroke=INK, sw=OL)
        d.rect(15, 54, 70, 12, r=6, fill=dark(hatc, 0.12), stroke=INK, sw=OL)
        d.circle(50, 24, 8, fill=sk["second"], stroke=INK, sw=OL)
    elif hat == "nightcap":
        d.path("M18 62Q20 26 56 24Q74 24 84 40Q90 52 94 58L84 62Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M70 30Q88 30 96 52", stroke=light(hatc, 0.3), sw=3)
        d.rect(15, 56, 72, 10, r=5, fill=WHITE, stroke=INK, sw=OL)
        d.circle(94, 60, 7, fill=WHITE, stroke=INK, sw=OL)
    elif hat == "wizard":
        d.path("M14 60L48 0Q54 -2 56 6L86 60Z", fill=hatc, stroke=INK, sw=OL)
        d.ellipse(50, 60, 42, 8, fill=dark(hatc, 0.1), stroke=INK, sw=OL)
        d.poly(star_pts(56, 34, 7, 3), fill="#ffe066")
        d.poly(star_pts(40, 48, 4, 1.8), fill="#ffe066")
    elif hat == "chef":
        d.rect(26, 36, 48, 22, r=4, fill=WHITE, stroke=INK, sw=OL)
        for (x, y, r) in ((32, 26, 13), (50, 18, 15), (68, 26, 13)):
            d.circle(x, y, r, fill=WHITE, stroke=INK, sw=OL)
        d.rect(28, 28, 44, 14, fill=WHITE)
        d.line(40, 40, 40, 54, stroke=mix(WHITE, INK, 0.2), sw=2)
        d.line(60, 40, 60, 54, stroke=mix(WHITE, INK, 0.2), sw=2)
    elif hat == "crown":
        d.path("M22 56L18 22L34 38L50 14L66 38L82 22L78 56Z", fill="#ffcf3f", stroke=INK, sw=OL)
        d.circle(50, 44, 4.5, fill="#ff4d5e", stroke=INK, sw=2)
        d.circle(32, 48, 3, fill="#5fe0f5")
        d.circle(68, 48, 3, fill="#5fe0f5")
    elif hat == "tophat":
        d.ellipse(50, 52, 38, 8, fill=dark(hatc, 0.1), stroke=INK, sw=OL)
        d.rect(30, 8, 40, 44, r=4, fill=hatc, stroke=INK, sw=OL)
        d.rect(31, 38, 38, 7, fill=sk["second"])
    elif hat == "party":
        d.path("M26 56L52 4L74 56Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M36 36L64 36M44 20L58 20", stroke=sk["second"], sw=5, cap="butt")
        d.circle(52, 5, 6, fill=sk["second"], stroke=INK, sw=3)
    elif hat == "helmet":
        d.path("M14 70Q12 30 50 30Q88 30 86 70L80 70Q78 52 50 52Q22 52 20 70Z", fill="#c9d3e0", stroke=INK, sw=OL)
        d.path("M50 30Q44 8 64 4Q60 18 66 30", fill=hatc, stroke=INK, sw=3)
        d.line(50, 32, 50, 50, stroke=mix("#c9d3e0", INK, 0.3), sw=3)
    elif hat == "bandana":
        d.path("M17 62Q16 32 50 32Q84 32 83 62Q60 52 17 62Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M18 56L6 50L8 66Z", fill=hatc, stroke=INK, sw=3)
        for (x, y) in ((36, 44), (56, 40), (70, 48)):
            d.circle(x, y, 2.5, fill=WHITE)
    elif hat == "headband":
        d.path("M17 56Q50 44 83 56L83 64Q50 52 17 64Z", fill=hatc, stroke=INK, sw=3)
        d.path("M18 58L4 52M18 60L6 68", stroke=hatc, sw=5)
    elif hat == "fedora":
        d.ellipse(50, 54, 42, 8, fill=dark(hatc, 0.15), stroke=INK, sw=OL)
        d.path("M26 54Q24 26 36 24Q50 30 64 24Q76 26 74 54Z", fill=hatc, stroke=INK, sw=OL)
        d.rect(26, 44, 48, 7, fill=sk["second"])
    elif hat == "headphones":
        d.path("M16 72Q14 26 50 26Q86 26 84 72", stroke=INK, sw=9)
        d.path("M16 72Q14 26 50 26Q86 26 84 72", stroke=hatc, sw=5)
        d.rect(8, 62, 14, 22, r=6, fill=hatc, stroke=INK, sw=3)
        d.rect(78, 62, 14, 22, r=6, fill=hatc, stroke=INK, sw=3)
    elif hat == "mirror":
        d.path("M18 58Q50 46 82 58", stroke=INK, sw=5)
        d.circle(50, 46, 9, fill="#dfe8f0", stroke=INK, sw=3)
        d.circle(48, 44, 3, fill=WHITE)
    elif hat == "mask_up":
        d.path("M18 54Q50 44 82 54", stroke=INK, sw=4)
        d.rect(30, 42, 40, 13, r=6, fill=hatc, stroke=INK, sw=3)
        d.path("M36 49Q40 46 44 49M56 49Q60 46 64 49", stroke=WHITE, sw=2)
    elif hat == "antennae":
        d.path("M40 42Q34 24 28 16M60 42Q66 24 74 16", stroke=INK, sw=5)
        d.path("M40 42Q34 24 28 16M60 42Q66 24 74 16", stroke=light(hatc, 0.3), sw=2)
        d.circle(28, 14, 5, fill=hatc, stroke=INK, sw=2.5)
        d.circle(74, 14, 5, fill=hatc, stroke=INK, sw=2.5)
    elif hat == "bow":
        d.path("M62 40L50 32V48ZM62 40L74 32V48Z", fill=hatc, stroke=INK, sw=3)
        d.circle(62, 40, 3.5, fill=dark(hatc, 0.2), stroke=INK, sw=2)
    elif hat in ("hood_cat", "hood_bunny", "hood_dino", "hood"):
        hood_rim(d, hatc)
    elif hat == "headlamp":
        d.path("M17 58Q50 46 83 58L83 64Q50 52 17 64Z", fill=hatc, stroke=INK, sw=3)
        d.path("M62 46L99 38L99 62L62 54Z", fill=d.lin([(0, "#fff3a0", 0.9), (100, "#fff3a0", 0)], x2="100%", y2="0%"))
        d.rect(50, 44, 14, 12, r=4, fill="#6e6888", stroke=INK, sw=3)
        d.circle(60, 50, 4, fill="#fff3a0")
    elif hat == "souwester":
        d.path("M8 64Q6 52 18 50Q20 26 50 26Q80 26 82 50Q96 52 96 66Q86 58 50 56Q16 58 8 64Z", fill=hatc,
               stroke=INK, sw=OL)
        d.path("M30 36Q44 30 58 32", stroke=light(hatc, 0.45), sw=3)
    elif hat == "astro":
        d.path("M22 88Q40 70 30 48", stroke=WHITE, sw=4, opacity=0.55)
        d.ellipse(50, 72, 40, 37, stroke="#aee9f5", sw=3, opacity=0.9)
        d.rect(42, 24, 16, 10, r=3, fill=sk["second"], stroke=INK, sw=3)
    elif hat == "fireman":
        d.path("M10 62Q14 56 20 56Q20 28 50 28Q80 28 80 56Q92 58 96 64Q60 58 10 62Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M50 30V56", stroke=dark(hatc, 0.25), sw=3)
        d.path("M42 40H58L56 52H44Z", fill=YELLOW_BADGE, stroke=INK, sw=2.5)
    elif hat == "robot":
        d.path("M16 64V44Q16 34 26 34H74Q84 34 84 44V64H76Q74 52 50 52Q26 52 24 64Z", fill=hatc, stroke=INK, sw=OL)
        for x in (26, 74):
            d.circle(x, 44, 2.5, fill=dark(hatc, 0.3))
        d.line(50, 34, 50, 18, stroke=INK, sw=3)
        d.circle(50, 16, 5, fill="#ff5a4a", stroke=INK, sw=2.5)
        d.rect(40, 40, 20, 6, r=3, fill=sk["second"])
    elif hat == "pumpkin":
        d.path("M14 62Q10 30 50 28Q90 30 86 62Q70 54 50 54Q30 54 14 62Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M36 32Q32 44 34 56M64 32Q68 44 66 56", stroke=dark(hatc, 0.25), sw=3)
        d.path("M48 30Q46 18 54 14", stroke="#4f9a4a", sw=6)
        d.path("M54 22Q64 14 70 22Q62 26 54 22Z", fill="#6fbf4a", stroke=INK, sw=2)
    elif hat == "wraps":
        d.path("M18 64Q16 34 50 34Q84 34 82 64Q66 52 50 54Q34 52 18 64Z", fill=hatc, stroke=INK, sw=OL)
        d.path("M20 54Q50 36 80 50M26 42Q50 46 76 40", stroke=mix(hatc, INK, 0.3), sw=2.5)
        d.path("M80 54Q90 60 92 70", stroke=hatc, sw=5)
    elif hat == "hood_frog":
        hood_rim(d, hatc)
        for x in (32, 68):
            d.circle(x, 34, 11, fill=hatc, stroke=INK, sw=OL)
            d.circle(x, 34, 6, fill=WHITE)
            d.circle(x + 1, 35, 3.2, fill=INK)


def draw_head(sk):
    tone = sk["tone"]

    def draw(d):
        draw_headwear(d, sk, "back")
        d.circle(17, 76, 7, fill=tone, stroke=INK, sw=OL)
        d.circle(83, 76, 7, fill=tone, stroke=INK, sw=OL)
        d.ellipse(HEAD_C[0], HEAD_C[1], 33, 30,
                  fill=d.rad([(0, light(tone, 0.25)), (70, tone), (100, dark(tone, 0.08))], cx="40%", cy="35%", r="70%"),
                  stroke=INK, sw=OL)
        d.ellipse(38, 88, 6, 3.5, fill=BLUSH, opacity=0.55)
        d.ellipse(76, 88, 5, 3.2, fill=BLUSH, opacity=0.55)
        draw_headwear(d, sk, "front")
    return draw


def draw_face(kind, col):
    def draw(d):
        if kind == "glasses":
            d.circle(17, 16, 10, stroke=col, sw=3)
            d.circle(39, 16, 10, stroke=col, sw=3)
            d.line(27, 15, 29, 15, stroke=col, sw=3)
            d.path("M12 11Q15 8 18 9", stroke=WHITE, sw=2, opacity=0.8)
        elif kind == "shades":
            d.path("M6 10H27L25 22Q17 26 9 22ZM29 10H50L48 22Q40 26 32 22Z", fill=col, stroke=INK, sw=2.5)
            d.line(27, 12, 29, 12, stroke=INK, sw=3)
            d.path("M11 14L15 12M34 14L38 12", stroke=WHITE, sw=2.5, opacity=0.7)
        elif kind == "patch":
            d.path("M2 4L54 14", stroke=INK, sw=2.5)
            d.ellipse(17, 16, 10, 11, fill=INK)
        elif kind == "monocle":
            d.circle(39, 16, 10, stroke="#ffcf3f", sw=3)
            d.path("M39 26Q42 32 38 40", stroke="#ffcf3f", sw=1.5)
        elif kind == "carrot":
            d.path("M26 20L46 24L27 27Z", fill="#ff8a2e", stroke=INK, sw=2)
        elif kind == "mask":
            d.path("M3 8Q28 2 53 8L51 24Q40 20 28 24Q16 20 5 24Z", fill=col, stroke=INK, sw=2.5)
            d.ellipse(17, 16, 7, 5, fill="#fff6d8")
            d.ellipse(39, 16, 7, 5, fill="#fff6d8")
    return draw


# ---------------------------------------------------------------- limbs
def draw_arm(sleeve):
    def draw(d):
        d.rect(3, 0, 14, 30, r=7, fill=d.lin([(0, light(sleeve, 0.15)), (100, dark(sleeve, 0.1))], x2="100%", y2="0%"),
               stroke=INK, sw=OL)
    return draw


def draw_leg(pants, shoe):
    def draw(d):
        d.rect(5, 0, 14, 26, r=6, fill=pants, stroke=INK, sw=OL)
        d.path("M5 28Q5 24 12 24H18Q27 25 27 32Q27 39 18 39H9Q4 39 4 33Z", fill=shoe, stroke=INK, sw=OL)
        d.path("M10 28Q16 26 21 28", stroke=light(shoe, 0.4), sw=2.5)
    return draw


def draw_hand(open_):
    def draw(d):
        if open_:
            d.path("M4 9Q2 3 6 3Q8 3 9 7L9 3Q9 0 12 0Q14 0 14 3L15 6Q17 3 19 5Q20 7 18 11Q18 18 11 19Q5 19 4 13Z",
                   fill=GLOVE, stroke=INK, sw=3)
        else:
            d.circle(10, 11, 8, fill=GLOVE, stroke=INK, sw=3)
            d.path("M6 8Q10 6 14 8", stroke=mix(GLOVE, INK, 0.3), sw=2)
    return draw


def draw_grabhand(open_, cuff):
    """Points along +x; the pivot is the cuff where the rope ties on."""
    def draw(d):
        if open_:
            d.path("M12 13Q14 4 20 6L22 12L26 3Q31 1 31 7L29 14L36 9Q41 8 40 14L32 20L39 22Q43 25 39 28L30 28"
                   "Q28 36 18 36Q12 35 11 28Z", fill=GLOVE, stroke=INK, sw=OL)
            d.path("M16 12Q12 6 7 10Q6 14 12 17", fill=GLOVE, stroke=INK, sw=OL)
        else:
            d.path("M12 10Q14 4 24 5Q36 6 37 16Q38 27 30 32Q22 36 14 32Q10 24 12 10Z", fill=GLOVE, stroke=INK, sw=OL)
            d.path("M26 10Q32 12 33 18M24 18Q30 20 32 25", stroke=mix(GLOVE, INK, 0.35), sw=2.5)
        d.rect(2, 10, 12, 20, r=4, fill=cuff, stroke=INK, sw=OL)
        d.line(6, 14, 6, 26, stroke=light(cuff, 0.45), sw=2)
    return draw


# ---------------------------------------------------------------- face
def draw_eyes(kind):
    def draw(d):
        if kind == "open":
            for (x, rx, ry) in ((13, 7.5, 10), (35, 8.5, 10.5)):
                d.ellipse(x, 14, rx, ry, fill=WHITE, stroke=INK, sw=3)
                d.ellipse(x + 2, 15, rx * 0.62, ry * 0.66, fill=INK)
                d.circle(x + 4, 11, 2.4, fill=WHITE)
                d.circle(x, 18, 1.2, fill=WHITE)
        elif kind == "closed":
            d.path("M6 15Q13 7 20 15", stroke=INK, sw=3.5)
            d.path("M27 15Q35 6 43 15", stroke=INK, sw=3.5)
        elif kind == "scared":
            for (x, rx, ry) in ((13, 8.5, 11), (35, 9.5, 11.5)):
                d.ellipse(x, 15, rx, ry, fill=WHITE, stroke=INK, sw=3)
                d.circle(x + 1, 16, 2.6, fill=INK)
            d.path("M5 2Q11 -1 18 3M29 3Q36 -1 43 2", stroke=INK, sw=2.5)
        elif kind == "hurt":
            d.path("M7 8L19 20M19 8L7 20M29 8L41 20M41 8L29 20", stroke=INK, sw=3.5)
    return draw


def draw_mouth(kind):
    def draw(d):
        if kind == "smile":
            d.path("M5 6Q12 13 19 6", stroke=INK, sw=3)
        elif kind == "open":
            d.path("M4 4Q12 4 20 4Q20 15 12 15Q4 15 4 4Z", fill="#8c2f45", stroke=INK, sw=2.5)
            d.ellipse(12, 12, 4, 2.2, fill="#ff8fa3")
        elif kind == "scared":
            d.ellipse(12, 9, 4.5, 5.5, fill="#8c2f45", stroke=INK, sw=2.5)
        elif kind == "flat":
            d.line(6, 8, 18, 8, stroke=INK, sw=3)
        elif kind == "sad":
            d.path("M5 12Q12 4 19 12", stroke=INK, sw=3)
        elif kind == "wobbly":
            d.path("M3 10Q6 6 9 10T15 10T21 10", stroke=INK, sw=2.5)
    return draw


def draw_shadow(d):
    d.ellipse(40, 13, 36, 11, fill=d.rad([(0, SHADOW, 0.5), (65, SHADOW, 0.35), (100, SHADOW, 0)]))


def draw_backpack(d):
    d.rect(4, 9, 34, 40, r=11, fill=d.lin([(0, light(PACK, 0.15)), (100, dark(PACK, 0.15))]), stroke=INK, sw=OL)
    d.path("M5 22Q21 29 37 22L37 17Q21 24 5 17Z", fill=dark(PACK, 0.2))
    d.rect(9, 31, 18, 11, r=4, fill=dark(PACK, 0.1), stroke=INK, sw=2.5)
    for (x, c) in ((13, LEFT_CUFF), (29, RIGHT_CUFF)):
        d.circle(x, 8, 6.5, fill=c, stroke=INK, sw=3)
        d.circle(x, 8, 2.2, fill=WHITE)


CARDBOARD = "#c99a62"


def draw_box(d):
    """The cardboard box a survivor crouches in: front face, the two side flaps held up, tape."""
    d.path("M10 20L2 4L24 10Z", fill=dark(CARDBOARD, 0.12), stroke=INK, sw=OL)
    d.path("M82 20L90 4L68 10Z", fill=dark(CARDBOARD, 0.12), stroke=INK, sw=OL)
    d.rect(8, 16, 76, 52, r=5, fill=d.lin([(0, light(CARDBOARD, 0.18)), (100, dark(CARDBOARD, 0.1))]),
           stroke=INK, sw=OL)
    d.rect(8, 16, 76, 9, r=4, fill=light(CARDBOARD, 0.3), stroke=INK, sw=3)
    d.rect(40, 25, 12, 41, fill="#e8d6a8", opacity=0.8)
    d.path("M16 52L28 52M16 58L24 58", fill="none", stroke=INK_SOFT, sw=2.5)
    d.path("M62 40l8 8M70 40l-8 8", fill="none", stroke=dark(CARDBOARD, 0.35), sw=2.5)


def draw_carry_hint(d):
    """Empty placeholder slot box for the carried piece (never shown)."""
    pass


# ---------------------------------------------------------------- assembly
def parts_for(sk=None, prefix="char/"):
    """The survivor's parts; `sk` gives the skin-dependent drawings."""
    sk = sk or skins_table.DEFAULT
    P = []
    P.append(Part("shadow", 80, 26, (40, 13), draw_shadow, at=(0, 0), z=0, file="char/shadow"))
    P.append(Part("backpack", 44, 52, (22, 26), draw_backpack, at=(-27, -55), z=1, file="char/backpack"))
    P.append(Part("leg_left", 30, 42, (12, 4), draw_leg(dark(sk["pants"], 0.08), sk["shoes"]), at=(-9, -36), z=2,
                  file=prefix + "leg_left"))
    P.append(Part("leg_right", 30, 42, (12, 4), draw_leg(sk["pants"], sk["shoes"]), at=(9, -36), z=3,
                  file=prefix + "leg_right"))
    P.append(Part("arm_left", 20, 34, (10, 5), draw_arm(dark(sk["sleeve"], 0.08)), at=(-20, -68), z=4,
                  file=prefix + "arm_left"))
    P.append(Part("hand_left_open", 21, 20, (10, 5), draw_hand(True), at=(-21, -46), z=5, file="char/hand_left_open",
                  slot="hand_left"))
    P.append(Part("hand_left_closed", 20, 20, (10, 5), draw_hand(False), at=(-21, -46), z=5,
                  file="char/hand_left_closed", slot="hand_left"))
    P.append(Part("body", 60, 52, (30, 46), draw_body(sk), at=(0, -36), z=6, file=prefix + "body"))
    P.append(Part("head", 100, 112, (50, 98), draw_head(sk), at=(0, -70), z=7, file=prefix + "head"))
    for k in ("open", "closed", "scared", "hurt"):
        P.append(Part("eyes_" + k, 48, 28, (24, 14), draw_eyes(k), at=(6, -95), z=8, file="char/eyes_" + k,
                      slot="eyes"))
    for k in ("smile", "open", "scared", "flat", "sad", "wobbly"):
        P.append(Part("mouth_" + k, 24, 18, (12, 9), draw_mouth(k), at=(8, -76), z=9, file="char/mouth_" + k,
                      slot="mouth"))
    if sk.get("face"):
        P.append(Part("face", 56, 32, (28, 16), draw_face(sk["face"], sk.get("face_col", INK)), at=(6, -95), z=10,
                      file=prefix + "face"))
    P.append(Part("arm_right", 20, 34, (10, 5), draw_arm(sk["sleeve"]), at=(20, -68), z=11, file=prefix + "arm_right"))
    P.append(Part("hand_right_open", 21, 20, (10, 5), draw_hand(True), at=(21, -46), z=12,
                  file="char/hand_right_open", slot="hand_right"))
    P.append(Part("hand_right_closed", 20, 20, (10, 5), draw_hand(False), at=(21, -46), z=12,
                  file="char/hand_right_closed", slot="hand_right"))
    # the box a survivor hides in: in front of the crouched figure, shown only by the box animations
    P.append(Part("box", 92, 70, (46, 66), draw_box, at=(0, -2), z=14, file="char/box"))
    # grab-hands fly on their ropes; their setup place is at rest beside the pack
    P.append(Part("grabhand_right_open", 44, 40, (6, 20), draw_grabhand(True, RIGHT_CUFF), at=(14, -60), z=20,
                  file="char/grabhand_right_open", slot="grabhand_right"))
    P.append(Part("grabhand_right_closed", 44, 40, (6, 20), draw_grabhand(False, RIGHT_CUFF), at=(14, -60), z=20,
                  file="char/grabhand_right_closed", slot="grabhand_right"))
    P.append(Part("grabhand_left_open", 44, 40, (6, 20), draw_grabhand(True, LEFT_CUFF), at=(-14, -60), z=19,
                  file="char/grabhand_left_open", slot="grabhand_left"))
    P.append(Part("grabhand_left_closed", 44, 40, (6, 20), draw_grabhand(False, LEFT_CUFF), at=(-14, -60), z=19,
                  file="char/grabhand_left_closed", slot="grabhand_left"))
    return P


SKIN_PARTS = ("body", "head", "arm_left", "arm_right", "leg_left", "leg_right", "face")
DEFAULT_SHOWN = ("shadow", "backpack", "leg_left", "leg_right", "arm_left", "hand_left_closed", "body", "head",
                 "eyes_open", "mouth_smile", "face", "arm_right", "hand_right_closed")


def figure_parts(sk, prefix, shown=DEFAULT_SHOWN, swap=None):
    swap = swap or {}
    parts = {p.name: p for p in parts_for(sk, prefix)}
    names = [swap.get(s, s) for s in shown]
    return [parts[s] for s in names if s in parts]


def bust(sk, size=256, face=("eyes_open", "mouth_smile"), bg=None, prefix="p"):
    """Head-and-shoulders picture for portraits: parts composed, framed square."""
    shown = ["backpack", "arm_left", "body", "head", face[0], face[1], "face", "arm_right"]
    parts = figure_parts(sk, "x/", shown)
    # frame around the head: a square from above the hat to the chest
    box = (-66, -168, 66, -36)
    d = compose(parts, box=box, prefix=prefix)
    out = type(d)(size, size, prefix)
    out.defs = d.defs
    if bg:
        bg(out)
    s = size / 132.0
    out.open_group("scale(%s)" % n(s))
    out.body.extend(d.body)
    out.close_group()
    return out


def generate(w):
    base = parts_for(skins_table.DEFAULT, "char/")
    for p in base:
        w.write(p.file, p.doc())
    skins = {}
    for sid, sk in skins_table.all_skins():
        files = {}
        for p in parts_for(sk, "char/skins/%s/" % sid):
            if p.name in SKIN_PARTS:
                w.write(p.file, p.doc())
                files[p.slot] = p.file
        skins["Char/" + sid[0] + sid[1:]] = {"title": sk["title"], "attachments": files}
    # the carried-object skins: "Item/item" + (set + 1) + "_" + piece puts the piece in closed hands
    for k in range(4):
        for i in range(6):
            skins["Item/item%d_%d" % (k + 1, i)] = {
                "title": "set %d piece %d" % (k, i),
                "attachments": {"carry": "collectables/set%d_piece%d" % (k, i), "hand_left": "char/hand_left_closed",
                                "hand_right": "char/hand_right_closed"}}
    extra = {
        "skins": skins,
        "slots": {
            "eyes": ["eyes_open", "eyes_closed", "eyes_scared", "eyes_hurt"],
            "mouth": ["mouth_smile", "mouth_open", "mouth_scared", "mouth_flat", "mouth_sad", "mouth_wobbly"],
            "hand_left": ["hand_left_open", "hand_left_closed"],
            "hand_right": ["hand_right_open", "hand_right_closed"],
            "grabhand_left": ["grabhand_left_open", "grabhand_left_closed"],
            "grabhand_right": ["grabhand_right_open", "grabhand_right_closed"],
        },
        "carry": {"slot": "carry", "setup": {"x": 0.0, "y": 0.5}, "size": 0.42, "order": 13,
                  "note": "the carried piece is the collectable picture collectables/set<k>_piece<i>"},
        "notes": "Skins override the parts named in attachments; 'face' exists only for skins with glasses, "
                 "masks and the like. The figure faces right; mirror with x scale -1. Pivots are in the SVG's "
                 "own pixels; setup is where each pivot sits relative to the root (between the feet), in world "
                 "units, y up.",
    }
    w.write_json("char/parts.json", parts_json(base, PPU, extra))
    return skins
