"""Mini-task art of the wiring board and the washing machine (tasks/ui/): plugs, loose ends and
sockets in four colours, each colour also marked by a shape so that the pairs read without colour;
the machine's body, drum, doors, buttons and the laundry."""

import math

from .svg import Doc, INK, WHITE, CREAM, light, dark, star_pts
from .ui import round_btn

OL = 6
SCREEN = "#1f2a3a"
STEEL, STEEL_DARK = "#a7b4c2", "#5d6577"
COPPER = "#e08a4a"
GREEN = "#6bd66b"

# The wire groups: colour and the mark drawn on both its plug and its socket.
WIRES = (("red", "#ff6b6b", "circle"), ("blue", "#5ab0ff", "square"), ("yellow", "#ffc93c", "triangle"),
         ("pink", "#ff8fc1", "star"))


def mark(d, kind, cx, cy, s, fill=WHITE):
    if kind == "circle":
        d.circle(cx, cy, s, fill=fill, stroke=INK, sw=4)
    elif kind == "square":
        d.rect(cx - s, cy - s, 2 * s, 2 * s, r=3, fill=fill, stroke=INK, sw=4)
    elif kind == "triangle":
        d.poly([(cx, cy - s * 1.15), (cx + s * 1.15, cy + s * 0.85), (cx - s * 1.15, cy + s * 0.85)], fill=fill,
               stroke=INK, sw=4)
    else:
        d.poly(star_pts(cx, cy, s * 1.25, s * 0.55), fill=fill, stroke=INK, sw=4)


# --- wiring -----------------------------------------------------------------------------------------

def wire_board(d):
    # 840 x 420: the plugs' strip on the left (centre x 84), the sockets' and lamps' strip on the right.
    d.rect(6, 14, 828, 400, r=30, fill=dark(SCREEN, 0.3), stroke=INK, sw=OL)
    d.rect(6, 6, 828, 394, r=30, fill=d.lin([(0, "#34465e"), (100, SCREEN)]), stroke=INK, sw=OL)
    d.rect(24, 26, 120, 354, r=18, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(34, 34, 24, 338, r=10, fill="#ffffff", opacity=0.12)
    d.rect(600, 26, 216, 354, r=18, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(610, 34, 24, 338, r=10, fill="#ffffff", opacity=0.12)
    for x, y in ((180, 30), (560, 30), (180, 376), (560, 376)):
        d.circle(x, y, 9, fill=light(STEEL, 0.3), stroke=INK, sw=3)
        d.line(x - 5, y, x + 5, y, stroke=INK, sw=2)
    d.rect(200, 22, 180, 8, r=4, fill="#ffffff", opacity=0.15)


def wire_plug(col, kind):
    # The fixed end on the left strip the wire comes out of (facing right).
    def draw(d):
        d.rect(6, 10, 90, 66, r=12, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(6, 6, 90, 62, r=12, fill=d.lin([(0, light(col, 0.3)), (100, col)]), stroke=INK, sw=OL)
        mark(d, kind, 40, 37, 13)
        d.rect(70, 22, 30, 30, r=6, fill=dark(col, 0.2), stroke=INK, sw=4)
    return draw


def wire_end(col, kind):
    # The loose end a player drags: an insulated head with the mark, pointing right.
    def draw(d):
        d.rect(8, 22, 70, 56, r=22, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(8, 18, 70, 56, r=22, fill=d.lin([(0, light(col, 0.35)), (100, col)]), stroke=INK, sw=OL)
        mark(d, kind, 40, 46, 12)
        d.rect(76, 30, 22, 34, r=6, fill=STEEL, stroke=INK, sw=4)
        d.ellipse(28, 28, 12, 5, fill="#ffffff", opacity=0.5)
    return draw


def wire_tip(d):
    # Bare copper strands sticking out of a loose end (hidden once it is plugged in).
    for y, bend in ((14, -6), (24, 0), (34, 6)):
        d.path("M4 %d Q20 %d 34 %d" % (y, y + bend, y + bend * 2), stroke=INK, sw=8)
        d.path("M4 %d Q20 %d 34 %d" % (y, y + bend, y + bend * 2), stroke=COPPER, sw=4)


def wire_socket(col, kind):
    # A socket on the right strip: a coloured bezel round a dark hole, its mark beside it.
    def draw(d):
        d.rect(6, 12, 98, 78, r=14, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(6, 6, 98, 78, r=14, fill=d.lin([(0, light(col, 0.3)), (100, col)]), stroke=INK, sw=OL)
        d.rect(14, 26, 36, 38, r=8, fill=SCREEN, stroke=INK, sw=4)
        d.rect(20, 34, 20, 8, r=4, fill="#000000", opacity=0.35)
        mark(d, kind, 76, 45, 13)
    return draw


def wire_lamp(glow):
    # glow: None (off), or the colour it lights in.
    def draw(d):
        d.circle(32, 34, 26, fill=dark(STEEL_DARK, 0.2), stroke=INK, sw=OL)
        if glow:
            d.circle(32, 32, 34, fill=d.rad([(0, "#ffffff"), (50, light(glow, 0.4)), (100, glow, 0)]))
            d.circle(32, 32, 20, fill=d.rad([(0, "#ffffff"), (100, glow)], cx="40%", cy="35%"), stroke=INK, sw=4)
        else:
            d.circle(32, 32, 20, fill="#46505e", stroke=INK, sw=4)
            d.ellipse(26, 25, 7, 4, fill="#ffffff", opacity=0.3)
    return draw


# --- washing machine ----------------------------------------------------------------------------------

def washer(d):
    # 400 x 440: the body, the control strip on top and the porthole ring around (200, 270).
    d.rect(10, 20, 380, 412, r=34, fill=dark(WHITE, 0.3), stroke=INK, sw=OL)
    d.rect(10, 12, 380, 408, r=34, fill=d.lin([(0, "#ffffff"), (100, "#e6e0ee")]), stroke=INK, sw=OL)
    d.rect(10, 12, 380, 92, r=34, fill=d.lin([(0, light("#5ab0ff", 0.5)), (100, light("#5ab0ff", 0.2))]),
           stroke=INK, sw=OL)
    d.rect(30, 36, 150, 44, r=10, fill=SCREEN, stroke=INK, sw=4)
    d.rect(290, 40, 70, 36, r=8, fill=CREAM, stroke=INK, sw=4)
    d.circle(200, 270, 138, fill=light(STEEL, 0.2), stroke=INK, sw=OL)
    d.circle(200, 270, 122, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(40, 400, 320, 10, r=5, fill=INK, opacity=0.15)
    d.rect(36, 118, 90, 10, r=5, fill="#ffffff", opacity=0.7)


def washer_drum(d):
    # The open drum (the zone the clothes go into).
    d.circle(120, 120, 114, fill=d.rad([(0, "#55607a"), (100, "#2c3344")]), stroke=INK, sw=OL)
    for i in range(8):
        a = math.radians(i * 45)
        d.circle(120 + 72 * math.cos(a), 120 + 72 * math.sin(a), 9, fill="#1d2230")
    d.circle(120, 120, 30, stroke="#6a7690", sw=5)


def washer_door(open_):
    def draw(d):
        if open_:
            # Swung aside: seen from the hinge, a narrow ellipse.
            d.ellipse(65, 130, 56, 124, fill=light(STEEL, 0.35), stroke=INK, sw=OL)
            d.ellipse(65, 130, 36, 98, fill=d.lin([(0, light("#5ab0ff", 0.6)), (100, light("#5ab0ff", 0.2))]),
                      stroke=INK, sw=4, opacity=0.9)
            d.rect(100, 110, 22, 40, r=8, fill=STEEL_DARK, stroke=INK, sw=4)
        else:
            d.circle(130, 130, 124, fill=light(STEEL, 0.35), stroke=INK, sw=OL)
            d.circle(130, 130, 96, fill=d.rad([(0, light("#5ab0ff", 0.65)), (100, light("#5ab0ff", 0.15))],
                                               cx="40%", cy="35%"), stroke=INK, sw=4, opacity=0.95)
            d.path("M70 100Q90 60 140 56", stroke="#ffffff", sw=12, opacity=0.55)
            d.rect(236, 104, 22, 52, r=8, fill=STEEL_DARK, stroke=INK, sw=4)
    return draw


def wash_btn(pressed):
    def draw(d):
        round_btn(GREEN if pressed else "#5ab0ff", pressed)(d)
        if pressed:
            d.circle(64, 68, 58, stroke=light(GREEN, 0.5), sw=4, opacity=0.8)
    return draw


def icon_water(d):
    d.path("M32 4Q54 32 54 44Q54 62 32 62Q10 62 10 44Q10 32 32 4Z", fill=WHITE, stroke=INK, sw=5)
    d.path("M22 44Q22 52 30 54", stroke="#5ab0ff", sw=5)


def icon_timer(d):
    d.circle(32, 36, 24, fill=WHITE, stroke=INK, sw=5)
    d.rect(26, 4, 12, 8, r=3, fill=WHITE, stroke=INK, sw=4)
    d.path("M32 22L32 36L42 42", stroke=INK, sw=5)


def icon_start(d):
    d.poly([(20, 10), (54, 32), (20, 54)], fill=WHITE, stroke=INK, sw=5)


def basket(d):
    d.path("M14 60L206 60L186 170L34 170Z", fill=d.lin([(0, "#e0a878"), (100, "#b07a52")]), stroke=INK, sw=OL)
    for x in (60, 110, 160):
        d.line(x, 66, x - (x - 110) * 0.12, 164, stroke=dark("#c98b5e", 0.35), sw=5)
    d.line(24, 110, 196, 110, stroke=dark("#c98b5e", 0.35), sw=5)
    d.rect(6, 44, 208, 28, r=12, fill=light("#e0a878", 0.15), stroke=INK, sw=OL)


def clothes(d):
    # A shirt on a pair of trousers, with a sock: the laundry.
    d.path("M20 70L60 44L150 44L164 72L150 112L28 112Z", fill="#7bd36a", stroke=INK, sw=OL)
    d.path("M50 30L78 18L106 18L132 30L150 52L130 62L124 50L124 96L62 96L62 50L54 62L34 52Z", fill="#ff8fc1",
           stroke=INK, sw=OL)
    d.path("M78 18Q92 32 106 18", stroke=INK, sw=4)
    d.path("M120 74L150 74L150 100Q150 112 138 112L112 112L112 100L120 100Z", fill=CREAM, stroke=INK, sw=4)
    d.ellipse(80, 34, 12, 5, fill="#ffffff", opacity=0.45)


def readout(d):
    d.rect(4, 4, 142, 48, r=10, fill=SCREEN, stroke=INK, sw=4)
    d.rect(12, 10, 50, 5, r=2, fill="#ffffff", opacity=0.15)


ITEMS = {
    "tasks/ui/wire_board": (840, 420, wire_board),
    "tasks/ui/wire_tip": (40, 50, wire_tip),
    "tasks/ui/wire_lamp_off": (64, 64, wire_lamp(None)),
    "tasks/ui/wire_lamp_on": (64, 64, wire_lamp(GREEN)),
    "tasks/ui/wire_lamp_wrong": (64, 64, wire_lamp("#ff4d5e")),
    "tasks/ui/washer": (400, 440, washer),
    "tasks/ui/washer_drum": (240, 240, washer_drum),
    "tasks/ui/washer_door_closed": (260, 260, washer_door(False)),
    "tasks/ui/washer_door_open": (130, 260, washer_door(True)),
    "tasks/ui/wash_btn": (128, 128, wash_btn(False)),
    "tasks/ui/wash_btn_down": (128, 128, wash_btn(True)),
    "tasks/ui/wash_icon_water": (64, 66, icon_water),
    "tasks/ui/wash_icon_timer": (64, 64, icon_timer),
    "tasks/ui/wash_icon_start": (64, 64, icon_start),
    "tasks/ui/basket": (220, 180, basket),
    "tasks/ui/clothes": (170, 120, clothes),
    "tasks/ui/wash_readout": (150, 56, readout),
}
for _name, _col, _kind in WIRES:
    ITEMS["tasks/ui/wire_plug_" + _name] = (102, 80, wire_plug(_col, _kind))
    ITEMS["tasks/ui/wire_end_" + _name] = (104, 84, wire_end(_col, _kind))
    ITEMS["tasks/ui/wire_socket_" + _name] = (110, 96, wire_socket(_col, _kind))


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh, prefix="m")
        fn(d)
        w.write(name, d)
