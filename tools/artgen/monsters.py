"""The three monsters, each a set of parts for the skeleton: Grabbo (big and
grabby), Stilta (tall on stilts) and Clanko (a riveted machine with one eye)."""

from .svg import INK, INK_SOFT, SHADOW, WHITE, mix, light, dark, n, gear_path
from .figure import Part, compose, parts_json

PPU = 128
OL = 6

GRABBO = dict(fur="#8a6cc4", belly="#c6b3ec", hand="#e6dcf7", claw="#4a3f66", glow="#ffe45c", mouth="#5b1f3f")
STILTA = dict(coat="#5f7aa8", coat2="#8ea3c9", face="#ede6d6", wood="#c79a5f", glow="#7ff3ff", mouth="#2b2340",
              scarf="#d9546a")
CLANKO = dict(steel="#a7b4c2", copper="#d08a4e", rivet="#f2dfae", glow="#ff5a4a", dark="#5d6577", brass="#e6b84a")


def shadow(w):
    def draw(d):
        d.ellipse(w / 2, 22, w / 2 - 4, 18, fill=d.rad([(0, SHADOW, 0.5), (65, SHADOW, 0.35), (100, SHADOW, 0)]))
    return draw


def glow_eyes(col, pts, rx, ry, kind):
    """Glowing eyes: a soft halo, then the eye, then a hot core."""
    def draw(d):
        for (x, y) in pts:
            if kind == "dazed":
                d.path("M%s %sl%s %sM%s %sl%s %s" % (n(x - rx * 0.7), n(y - ry * 0.7), n(rx * 1.4), n(ry * 1.4),
                                                   n(x + rx * 0.7), n(y - ry * 0.7), n(-rx * 1.4), n(ry * 1.4)),
                       stroke=INK, sw=OL)
                continue
            d.ellipse(x, y, rx * 1.9, ry * 1.9, fill=d.rad([(0, col, 0.55), (60, col, 0.18), (100, col, 0)]))
            if kind == "glow":
                d.ellipse(x, y, rx, ry, fill=col, stroke=INK, sw=OL * 0.7)
                d.ellipse(x + rx * 0.15, y, rx * 0.45, ry * 0.55, fill=light(col, 0.75))
            else:  # angry: a lid cuts the top
                d.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                    n(x - rx), n(y - ry * 0.1), n(x), n(y + ry * 1.5), n(x + rx), n(y - ry * 0.5),
                    n(x), n(y - ry * 0.2), n(x - rx), n(y - ry * 0.1)), fill=col, stroke=INK, sw=OL * 0.7)
    return draw


# ================================================================ Grabbo
def grabbo_parts():
    c = GRABBO
    P = []
    P.append(Part("shadow", 260, 44, (130, 22), shadow(260), at=(0, 0), z=0))

    def arm_upper(side):
        def draw(d):
            d.path("M4 16Q2 2 28 2Q54 2 52 16L44 100Q28 112 14 100Z",
                   fill=dark(c["fur"], 0.12 if side == "left" else 0), stroke=INK, sw=OL)
            d.path("M18 30Q22 40 18 52M32 60Q36 70 32 80", stroke=dark(c["fur"], 0.3), sw=3)
        return draw

    def arm_lower(side):
        def draw(d):
            d.path("M6 10Q4 2 24 2Q44 2 42 10L44 100Q24 112 4 100Z",
                   fill=dark(c["fur"], 0.12 if side == "left" else 0), stroke=INK, sw=OL)
            d.path("M2 92Q8 84 13 92Q19 84 24 92Q30 84 35 92Q41 84 46 94", stroke=INK, sw=4)
        return draw

    def hand(open_, side):
        col = dark(c["hand"], 0.08) if side == "left" else c["hand"]

        def draw(d):
            if open_:
                # five fat fingers fanned downwards; the palm sits on the wrist
                d.path("M30 10Q55 0 80 10Q96 26 92 52L104 86Q106 98 94 96L80 70L76 96Q72 106 62 100L60 72"
                       "L50 100Q42 108 36 98L40 68L24 92Q14 98 12 88L24 56Q8 52 4 36Q2 22 16 22Q24 24 30 34Z",
                       fill=col, stroke=INK, sw=OL)
                for (x, y) in ((99, 93), (69, 101), (42, 101), (17, 91)):
                    d.circle(x, y, 4, fill=c["claw"])
                d.path("M40 40Q56 48 72 40", stroke=dark(col, 0.25), sw=3)
            else:
                d.path("M18 12Q45 0 72 12Q88 30 84 56Q80 82 46 86Q12 84 8 58Q4 30 18 12Z", fill=col, stroke=INK, sw=OL)
                d.path("M20 50Q30 44 40 50M38 58Q50 52 62 58M56 50Q66 44 76 52", stroke=dark(col, 0.3), sw=3.5)
                d.path("M16 30Q8 40 16 50", stroke=dark(col, 0.3), sw=3)
        return draw

    def leg(side):
        col = dark(c["fur"], 0.18 if side == "left" else 0.08)

        def draw(d):
            d.path("M10 6H42L44 50H8Z", fill=col, stroke=INK, sw=OL)
            d.path("M2 66Q0 46 26 46Q54 46 56 66Q56 76 46 76H10Q2 76 2 66Z", fill=c["hand"], stroke=INK, sw=OL)
            for x in (14, 28, 42):
                d.circle(x, 72, 3.2, fill=c["claw"])
        return draw

    def body(d):
        d.path("M110 12Q170 12 196 80Q216 140 200 172Q180 198 110 198Q40 198 20 172Q4 140 24 80Q50 12 110 12Z",
               fill=d.rad([(0, light(c["fur"], 0.18)), (75, c["fur"]), (100, dark(c["fur"], 0.15))], cx="40%",
                          cy="30%", r="75%"), stroke=INK, sw=OL)
        d.path("M110 70Q160 76 164 130Q164 176 110 182Q56 176 56 130Q60 76 110 70Z", fill=c["belly"])
        for (x, y) in ((86, 110), (124, 128), (100, 152), (140, 100)):
            d.path("M%s %sq6 -8 12 0" % (n(x), n(y)), stroke=dark(c["belly"], 0.2), sw=3)
        # shaggy hem
        d.path("M24 172Q34 186 44 176Q54 192 66 180Q78 196 90 184Q102 198 114 186Q126 198 138 184Q150 196 162 180"
               "Q174 192 182 176Q190 184 198 172", stroke=INK, sw=4)

    def head(d):
        d.path("M26 56Q20 10 85 8Q150 10 144 56Q160 92 140 118H30Q10 92 26 56Z",
               fill=d.lin([(0, light(c["fur"], 0.22)), (100, c["fur"])]), stroke=INK, sw=OL)
        # stubby horns and tufts
        d.path("M36 26L22 0L52 16Z", fill=c["hand"], stroke=INK, sw=OL * 0.8)
        d.path("M134 26L150 2L118 16Z", fill=c["hand"], stroke=INK, sw=OL * 0.8)
        d.path("M70 10Q76 -2 86 8Q94 -2 100 10", stroke=INK, sw=4)
        d.ellipse(58, 28, 16, 7, fill=WHITE, opacity=0.25)

    def brow(d):
        pass

    def mouth(open_):
        def draw(d):
            if open_:
                d.path("M6 10Q60 2 114 10Q108 64 60 66Q12 64 6 10Z", fill=c["mouth"], stroke=INK, sw=OL)
                d.path("M12 12L22 30L32 12L42 28L52 12L62 30L72 12L82 28L92 12L102 30L110 12Z", fill=WHITE,
                       stroke=INK, sw=2.5)
                d.path("M30 60L38 46L46 58L56 46L64 58L74 46L82 58L90 48", fill=WHITE, stroke=INK, sw=2.5)
                d.ellipse(60, 52, 16, 6, fill="#ff8fa3", opacity=0.8)
            else:
                d.path("M8 16Q60 34 112 12", stroke=INK, sw=OL)
                for x in (24, 44, 64, 84, 100):
                    d.line(x, 14 + (6 if 30 < x < 90 else 2), x + 2, 30 if 30 < x < 90 else 26, stroke=INK, sw=3)
                d.path("M30 22L36 34L42 24Z", fill=WHITE, stroke=INK, sw=2)
                d.path("M80 24L86 34L90 22Z", fill=WHITE, stroke=INK, sw=2)
        return draw

    P.append(Part("arm_upper_left", 56, 112, (28, 14), arm_upper("left"), at=(-96, -176), z=1))
    P.append(Part("arm_lower_left", 48, 112, (24, 10), arm_lower("left"), at=(-96, -86), z=2, parent="arm_upper_left"))
    P.append(Part("hand_left_open", 110, 110, (50, 16), hand(True, "left"), at=(-98, 6 - 10), z=3,
                  parent="arm_lower_left", slot="hand_left"))
    P.append(Part("hand_left_closed", 92, 92, (46, 14), hand(False, "left"), at=(-98, -4), z=3,
                  parent="arm_lower_left", slot="hand_left"))
    P.append(Part("leg_left", 58, 80, (26, 8), leg("left"), at=(-44, -74), z=4))
    P.append(Part("leg_right", 58, 80, (26, 8), leg("right"), at=(44, -74), z=5))
    P.append(Part("body", 220, 204, (110, 186), body, at=(0, -62), z=6))
    P.append(Part("head", 170, 124, (85, 116), head, at=(6, -222), z=7, parent="body"))
    for k in ("glow", "angry", "dazed"):
        P.append(Part("eyes_" + k, 120, 60, (60, 30), glow_eyes(c["glow"], ((34, 30), (86, 30)), 14, 12, k),
                      at=(14, -282), z=8, slot="eyes", parent="head"))
    P.append(Part("mouth_open", 120, 72, (60, 10), mouth(True), at=(14, -254), z=9, slot="mouth", parent="head"))
    P.append(Part("mouth_closed", 120, 40, (60, 10), mouth(False), at=(14, -254), z=9, slot="mouth", parent="head"))
    P.append(Part("arm_upper_right", 56, 112, (28, 14), arm_upper("right"), at=(96, -176), z=10))
    P.append(Part("arm_lower_right", 48, 112, (24, 10), arm_lower("right"), at=(96, -86), z=11,
                  parent="arm_upper_right"))
    P.append(Part("hand_right_open", 110, 110, (50, 16), hand(True, "right"), at=(98, -4), z=12,
                  parent="arm_lower_right", slot="hand_right"))
    P.append(Part("hand_right_closed", 92, 92, (46, 14), hand(False, "right"), at=(98, -4), z=12,
                  parent="arm_lower_right", slot="hand_right"))
    for p in P:
        p.file = "monsters/grabbo/" + p.name
    poses = {
        "idle": ["shadow", "arm_upper_left", "arm_lower_left", "hand_left_open", "leg_left", "leg_right", "body",
                 "head", "eyes_glow", "mouth_closed", "arm_upper_right", "arm_lower_right", "hand_right_open"],
    }
    extra = {"catchPoint": {"parent": "hand_right_closed", "x": 0.0, "y": -0.45},
             "rayOrigin": {"x": 0.1, "y": 1.9},
             "eyeGlow": c["glow"]}
    return P, poses, extra


# ================================================================ Stilta
def stilta_parts():
    c = STILTA
    P = []
    P.append(Part("shadow", 160, 44, (80, 22), shadow(160), at=(0, 0), z=0))

    def stilt_upper(side):
        col = dark(c["coat"], 0.2 if side == "left" else 0.05)

        def draw(d):
            d.path("M4 8Q4 2 14 2Q24 2 24 8L20 112H8Z", fill=col, stroke=INK, sw=OL)
            d.path("M8 40H20M8 76H20", stroke=dark(col, 0.3), sw=3)
        return draw

    def stilt_lower(side):
        col = dark(c["wood"], 0.15 if side == "left" else 0)

        def draw(d):
            d.circle(12, 8, 9, fill=c["coat2"], stroke=INK, sw=OL * 0.8)
            d.path("M7 14H17L15 118H9Z", fill=col, stroke=INK, sw=OL * 0.8)
            d.path("M2 118Q2 112 12 112Q22 112 22 118V124H2Z", fill=dark(c["wood"], 0.3), stroke=INK, sw=OL * 0.8)
            d.path("M10 30V96", stroke=light(col, 0.3), sw=2)
        return draw

    def arm_upper(side):
        col = dark(c["coat"], 0.2 if side == "left" else 0)

        def draw(d):
            d.path("M4 10Q4 2 13 2Q22 2 22 10L19 96H7Z", fill=col, stroke=INK, sw=OL * 0.8)
        return draw

    def arm_lower(side):
        col = dark(c["coat"], 0.2 if side == "left" else 0)

        def draw(d):
            d.path("M5 8Q5 2 11 2Q17 2 17 8L16 92H6Z", fill=col, stroke=INK, sw=OL * 0.8)
            d.path("M2 84H20V94H2Z", fill=c["coat2"], stroke=INK, sw=OL * 0.7)
        return draw

    def hand(open_, side):
        col = dark(c["face"], 0.1 if side == "left" else 0)

        def draw(d):
            if open_:
                d.path("M14 6Q28 0 40 8L38 24L48 70Q48 76 43 74L34 36L34 84Q32 90 28 86L26 40L20 86Q16 90 14 84"
                       "L16 38L6 72Q2 76 2 70L10 30Q4 18 14 6Z", fill=col, stroke=INK, sw=OL * 0.7)
            else:
                d.path("M12 6Q28 0 40 8Q46 24 40 40Q30 56 16 50Q6 40 12 6Z", fill=col, stroke=INK, sw=OL * 0.7)
                d.path("M14 34Q20 44 30 40M16 22Q24 30 36 26", stroke=dark(col, 0.3), sw=2.5)
        return draw

    def body(d):
        # a long coat that flares over the stilts
        d.path("M36 10Q55 0 74 10L84 120L100 150Q70 158 55 150Q40 158 10 150L26 120Z",
               fill=d.lin([(0, light(c["coat"], 0.15)), (100, dark(c["coat"], 0.15))]), stroke=INK, sw=OL)
        d.path("M55 14V146", stroke=dark(c["coat"], 0.3), sw=3)
        for y in (40, 64, 88, 112):
            d.circle(62, y, 3.5, fill=c["coat2"], stroke=INK, sw=2)
        d.path("M34 12Q55 30 76 12L72 26Q55 40 38 26Z", fill=c["scarf"], stroke=INK, sw=OL * 0.7)
        d.path("M64 30L70 64L58 60Z", fill=c["scarf"], stroke=INK, sw=OL * 0.6)

    def head(d):
        # a tall pale mask-face under a drooping hood
        d.path("M14 46Q10 8 45 4Q80 8 76 46L70 96Q45 112 20 96Z",
               fill=d.lin([(0, light(c["face"], 0.2)), (100, dark(c["face"], 0.12))]), stroke=INK, sw=OL)
        d.path("M4 58Q0 6 45 0Q92 6 86 58Q80 30 64 22Q45 16 26 22Q10 30 4 58Z", fill=c["coat"], stroke=INK, sw=OL)
        d.path("M26 66Q30 74 26 82M64 66Q60 74 64 82", stroke=dark(c["face"], 0.25), sw=2.5)

    def mouth(open_):
        def draw(d):
            if open_:
                d.ellipse(25, 22, 14, 20, fill=c["mouth"], stroke=INK, sw=OL * 0.7)
                d.path("M14 10L18 18L22 8L26 18L30 8L34 18L37 12", fill=WHITE, stroke=INK, sw=1.5)
                d.path("M15 34L19 28L23 36L27 28L31 36L35 30", fill=WHITE, stroke=INK, sw=1.5)
            else:
                d.path("M8 12Q25 22 42 12", stroke=INK, sw=4)
                for x in (14, 22, 30, 37):
                    d.line(x, 10, x, 22, stroke=INK, sw=2.5)
        return draw

    P.append(Part("arm_upper_left", 26, 100, (13, 8), arm_upper("left"), at=(-40, -290), z=1))
    P.append(Part("arm_lower_left", 22, 98, (11, 6), arm_lower("left"), at=(-42, -204), z=2, parent="arm_upper_left"))
    P.append(Part("hand_left_open", 50, 92, (25, 8), hand(True, "left"), at=(-42, -118), z=3, parent="arm_lower_left",
                  slot="hand_left"))
    P.append(Part("hand_left_closed", 50, 58, (25, 8), hand(False, "left"), at=(-42, -118), z=3,
                  parent="arm_lower_left", slot="hand_left"))
    P.append(Part("stilt_upper_left", 28, 116, (14, 8), stilt_upper("left"), at=(-18, -214), z=4))
    P.append(Part("stilt_lower_left", 24, 128, (12, 8), stilt_lower("left"), at=(-18, -112), z=5,
                  parent="stilt_upper_left"))
    P.append(Part("stilt_upper_right", 28, 116, (14, 8), stilt_upper("right"), at=(18, -214), z=6))
    P.append(Part("stilt_lower_right", 24, 128, (12, 8), stilt_lower("right"), at=(18, -112), z=7,
                  parent="stilt_upper_right"))
    P.append(Part("body", 110, 160, (55, 150), body, at=(0, -180), z=8))
    P.append(Part("head", 90, 110, (45, 100), head, at=(4, -290), z=9, parent="body"))
    for k in ("glow", "angry", "dazed"):
        P.append(Part("eyes_" + k, 70, 36, (35, 18), glow_eyes(c["glow"], ((20, 18), (50, 18)), 8, 5, k),
                      at=(6, -342), z=10, slot="eyes", parent="head"))
    P.append(Part("mouth_open", 50, 46, (25, 8), mouth(True), at=(6, -318), z=11, slot="mouth", parent="head"))
    P.append(Part("mouth_closed", 50, 28, (25, 8), mouth(False), at=(6, -318), z=11, slot="mouth", parent="head"))
    P.append(Part("arm_upper_right", 26, 100, (13, 8), arm_upper("right"), at=(40, -290), z=12))
    P.append(Part("arm_lower_right", 22, 98, (11, 6), arm_lower("right"), at=(42, -204), z=13,
                  parent="arm_upper_right"))
    P.append(Part("hand_right_open", 50, 92, (25, 8), hand(True, "right"), at=(42, -118), z=14,
                  parent="arm_lower_right", slot="hand_right"))
    P.append(Part("hand_right_closed", 50, 58, (25, 8), hand(False, "right"), at=(42, -118), z=14,
                  parent="arm_lower_right", slot="hand_right"))
    for p in P:
        p.file = "monsters/stilta/" + p.name
    poses = {"idle": ["shadow", "arm_upper_left", "arm_lower_left", "hand_left_open", "stilt_upper_left",
                      "stilt_lower_left", "stilt_upper_right", "stilt_lower_right", "body", "head", "eyes_glow",
                      "mouth_closed", "arm_upper_right", "arm_lower_right", "hand_right_open"]}
    extra = {"catchPoint": {"parent": "hand_right_closed", "x": 0.0, "y": -0.3},
             "rayOrigin": {"x": 0.05, "y": 2.6}, "eyeGlow": c["glow"]}
    return P, poses, extra


# ================================================================ Clanko
def rivets(d, pts, col, r=3.2):
    for (x, y) in pts:
        d.circle(x, y, r, fill=col, stroke=INK, sw=1.5)


def clanko_parts():
    c = CLANKO
    P = []
    P.append(Part("shadow", 240, 44, (120, 22), shadow(240), at=(0, 0), z=0))

    def piston(w, h, col, side):
        col = dark(col, 0.15 if side == "left" else 0)

        def draw(d):
            d.rect(w * 0.2, 4, w * 0.6, h - 12, r=w * 0.2, fill=c["steel"] if col != c["steel"] else c["dark"],
                   stroke=INK, sw=OL * 0.7)
            d.rect(w * 0.08, 2, w * 0.84, h * 0.55, r=8, fill=col, stroke=INK, sw=OL * 0.8)
            rivets(d, ((w * 0.28, 12), (w * 0.72, 12), (w * 0.28, h * 0.5), (w * 0.72, h * 0.5)), c["rivet"], 2.6)
            d.line(w * 0.5, h * 0.6, w * 0.5, h - 12, stroke=light(c["steel"], 0.4), sw=3)
        return draw

    def claw(open_, side):
        col = dark(c["steel"], 0.12 if side == "left" else 0)

        def draw(d):
            d.rect(22, 2, 30, 22, r=6, fill=c["copper"], stroke=INK, sw=OL * 0.8)
            d.circle(37, 13, 5, fill=c["rivet"], stroke=INK, sw=2)
            if open_:
                d.path("M24 20L4 44L12 70L22 66L18 46L32 26Z", fill=col, stroke=INK, sw=OL * 0.8)
                d.path("M50 20L70 44L62 70L52 66L56 46L42 26Z", fill=col, stroke=INK, sw=OL * 0.8)
            else:
                d.path("M26 20L14 40L24 62L34 58L28 42L36 26Z", fill=col, stroke=INK, sw=OL * 0.8)
                d.path("M48 20L60 40L50 62L40 58L46 42L38 26Z", fill=col, stroke=INK, sw=OL * 0.8)
        return draw

    def leg(side):
        col = dark(c["steel"], 0.15 if side == "left" else 0)

        def draw(d):
            d.rect(14, 2, 24, 44, r=6, fill=c["dark"], stroke=INK, sw=OL * 0.8)
            d.rect(10, 8, 32, 18, r=5, fill=col, stroke=INK, sw=OL * 0.8)
            d.path("M0 70Q0 48 26 48Q56 48 56 70Z", fill=c["copper"], stroke=INK, sw=OL * 0.8)
            rivets(d, ((12, 62), (26, 58), (40, 62)), c["rivet"], 2.4)
        return draw

    def body(d):
        d.rect(12, 22, 196, 130, r=26, fill=d.lin([(0, light(c["copper"], 0.2)), (100, dark(c["copper"], 0.15))]),
               stroke=INK, sw=OL)
        d.rect(48, 44, 124, 80, r=14, fill=c["steel"], stroke=INK, sw=OL * 0.8)
        # a boiler dial and a furnace grate
        d.circle(84, 78, 20, fill=WHITE, stroke=INK, sw=4)
        d.line(84, 78, 96, 68, stroke="#ff5a4a", sw=4)
        d.circle(84, 78, 4, fill=INK)
        for y in (64, 78, 92):
            d.rect(116, y, 42, 8, r=4, fill=c["dark"])
        d.ellipse(137, 112, 18, 6, fill=c["glow"], opacity=0.6)
        rivets(d, [(26 + i * 28, 34) for i in range(7)] + [(26 + i * 28, 140) for i in range(7)], c["rivet"])
        # chimney pipe on the back
        d.rect(20, 0, 26, 28, r=4, fill=c["dark"], stroke=INK, sw=OL * 0.8)
        d.rect(16, 0, 34, 9, r=3, fill=c["steel"], stroke=INK, sw=OL * 0.6)
        d.ellipse(60, 34, 30, 6, fill=WHITE, opacity=0.25)

    def head(d):
        d.path("M10 96V52Q10 6 65 6Q120 6 120 52V96Z", fill=d.lin([(0, light(c["steel"], 0.3)), (100, c["steel"])]),
               stroke=INK, sw=OL)
        d.circle(65, 50, 34, fill=c["dark"], stroke=INK, sw=OL)
        rivets(d, ((22, 60), (22, 84), (108, 60), (108, 84), (40, 20), (90, 20)), c["rivet"])
        d.line(65, 6, 65, -0, stroke=INK, sw=4)
        d.ellipse(40, 22, 16, 6, fill=WHITE, opacity=0.35)

    def eye(kind):
        def draw(d):
            if kind == "dazed":
                d.circle(35, 35, 24, fill=c["dark"])
                d.path("M35 35m-12 0a12 12 0 1 0 12 -12a8 8 0 1 0 8 8", stroke=mix(c["glow"], INK, 0.5), sw=4)
                return
            d.circle(35, 35, 34, fill=d.rad([(0, c["glow"], 0.8), (55, c["glow"], 0.3), (100, c["glow"], 0)]))
            d.circle(35, 35, 20, fill=c["glow"], stroke=INK, sw=4)
            if kind == "angry":
                d.path("M12 20L58 30L58 12H12Z", fill=c["dark"])
            d.circle(35, 35, 8, fill=light(c["glow"], 0.8))
            d.circle(29, 27, 4, fill=WHITE, opacity=0.9)
        return draw

    def jaw(open_):
        def draw(d):
            if open_:
                d.rect(6, 4, 88, 50, r=10, fill="#3a2a3f", stroke=INK, sw=OL * 0.8)
                for x in range(14, 90, 14):
                    d.poly([(x, 6), (x + 7, 18), (x + 14, 6)], fill=WHITE, stroke=INK, sw=1.5)
                d.rect(6, 44, 88, 14, r=6, fill=c["steel"], stroke=INK, sw=OL * 0.8)
            else:
                d.rect(6, 4, 88, 24, r=8, fill=c["steel"], stroke=INK, sw=OL * 0.8)
                for x in range(20, 90, 12):
                    d.line(x, 10, x, 22, stroke=c["dark"], sw=4)
        return draw

    def gear(d):
        d.path(gear_path(32, 32, 30, 22, 10, hole=8), fill=c["brass"], stroke=INK, sw=4, fill_rule="evenodd")
        d.circle(32, 32, 14, stroke=dark(c["brass"], 0.3), sw=3)

    P.append(Part("arm_upper_left", 40, 84, (20, 10), piston(40, 84, c["copper"], "left"), at=(-104, -150), z=1))
    P.append(Part("arm_lower_left", 36, 80, (18, 8), piston(36, 80, c["steel"], "left"), at=(-104, -80), z=2,
                  parent="arm_upper_left"))
    P.append(Part("hand_left_open", 74, 74, (37, 8), claw(True, "left"), at=(-104, -14), z=3, parent="arm_lower_left",
                  slot="hand_left"))
    P.append(Part("hand_left_closed", 74, 66, (37, 8), claw(False, "left"), at=(-104, -14), z=3,
                  parent="arm_lower_left", slot="hand_left"))
    P.append(Part("leg_left", 56, 72, (26, 6), leg("left"), at=(-50, -64), z=4))
    P.append(Part("leg_right", 56, 72, (26, 6), leg("right"), at=(50, -64), z=5))
    P.append(Part("body", 220, 156, (110, 146), body, at=(0, -54), z=6))
    P.append(Part("gear", 64, 64, (32, 32), gear, at=(-86, -150), z=7, parent="body"))
    P.append(Part("head", 130, 100, (65, 94), head, at=(4, -172), z=8, parent="body"))
    for k in ("glow", "angry", "dazed"):
        P.append(Part("eye_" + k, 70, 70, (35, 35), eye(k), at=(4, -216), z=9, slot="eye", parent="head"))
    P.append(Part("mouth_open", 100, 62, (50, 6), jaw(True), at=(4, -180), z=10, slot="mouth", parent="head"))
    P.append(Part("mouth_closed", 100, 32, (50, 6), jaw(False), at=(4, -180), z=10, slot="mouth", parent="head"))
    P.append(Part("arm_upper_right", 40, 84, (20, 10), piston(40, 84, c["copper"], "right"), at=(104, -150), z=11))
    P.append(Part("arm_lower_right", 36, 80, (18, 8), piston(36, 80, c["steel"], "right"), at=(104, -80), z=12,
                  parent="arm_upper_right"))
    P.append(Part("hand_right_open", 74, 74, (37, 8), claw(True, "right"), at=(104, -14), z=13,
                  parent="arm_lower_right", slot="hand_right"))
    P.append(Part("hand_right_closed", 74, 66, (37, 8), claw(False, "right"), at=(104, -14), z=13,
                  parent="arm_lower_right", slot="hand_right"))
    for p in P:
        p.file = "monsters/clanko/" + p.name
    poses = {"idle": ["shadow", "arm_upper_left", "arm_lower_left", "hand_left_open", "leg_left", "leg_right", "body",
                      "gear", "head", "eye_glow", "mouth_closed", "arm_upper_right", "arm_lower_right",
                      "hand_right_open"]}
    extra = {"catchPoint": {"parent": "hand_right_closed", "x": 0.0, "y": -0.35},
             "rayOrigin": {"x": 0.03, "y": 1.7}, "eyeGlow": c["glow"]}
    return P, poses, extra


MONSTERS = {"grabbo": grabbo_parts, "stilta": stilta_parts, "clanko": clanko_parts}


def figure(name, shown, pose=None, swap=None, box=None):
    parts, _, _ = MONSTERS[name]()
    by = {p.name: p for p in parts}
    swap = swap or {}
    sel = [by[swap.get(s, s)] for s in shown if swap.get(s, s) in by]
    return compose(sel, pose=pose, box=box)


def generate(w):
    for name, fn in MONSTERS.items():
        parts, poses, extra = fn()
        for p in parts:
            w.write(p.file, p.doc())
        slots = {}
        for p in parts:
            if p.slot != p.name:
                slots.setdefault(p.slot, []).append(p.name)
        ex = {"slots": slots, "setupShown": poses["idle"]}
        ex.update(extra)
        ex["notes"] = ("The figure faces right; mirror with x scale -1. Pivots are in the SVG's own pixels; setup is "
                       "where each pivot sits relative to the root (on the ground between the feet), in world units, "
                       "y up. A part with a parent turns with it. Arms hang straight down in the setup pose: turn "
                       "the upper arm by about -90 degrees to reach forward for an attack.")
        w.write_json("monsters/%s/parts.json" % name, parts_json(parts, PPU, ex))
