"""End-of-night popups and the house ads: a cream panel, ribbons for the titles
(the words are labels drawn over them), the multiplier bar, the arrow, the
progress bar, badges, and the house ad cards with their banner and prompt."""

import math

from .svg import Doc, INK, WHITE, CREAM, SHADOW, light, dark, star_pts, rr_path
from . import monsters

OL = 6
GOLD, PURPLE, RED, GREEN, BLUE, SKY = "#ffc93c", "#a98bf0", "#ff6b6b", "#6bd66b", "#5ab0ff", "#5fe0f5"
NIGHT = "#1d2444"


def panel(d):
    d.rect(6, 12, 244, 238, r=40, fill=dark(CREAM, 0.3), stroke=INK, sw=OL)
    d.rect(6, 6, 244, 236, r=40, fill=d.lin([(0, light(CREAM, 0.3)), (100, CREAM)]), stroke=INK, sw=OL)
    d.rect(26, 26, 204, 196, r=26, stroke=dark(CREAM, 0.12), sw=4)
    d.ellipse(60, 30, 26, 8, fill=WHITE, opacity=0.5)


def ribbon(col):
    def draw(d):
        w, h = 600, 150
        tail = dark(col, 0.3)
        d.poly([(10, 60), (90, 60), (90, 130), (50, 112), (10, 130), (40, 95)], fill=tail, stroke=INK, sw=OL)
        d.poly([(w - 10, 60), (w - 90, 60), (w - 90, 130), (w - 50, 112), (w - 10, 130), (w - 40, 95)],
               fill=tail, stroke=INK, sw=OL)
        d.path("M70 30Q300 -6 530 30L530 112Q300 80 70 112Z", fill=d.lin([(0, light(col, 0.3)), (100, col)]),
               stroke=INK, sw=OL)
        d.path("M96 40Q300 12 504 40", stroke=WHITE, sw=6, opacity=0.45)
        for x in (118, 482):
            d.poly(star_pts(x, 70, 14, 6), fill=WHITE, stroke=INK, sw=3)
    return draw


def bar_back(d):
    d.rect(3, 3, 414, 34, r=17, fill=dark(CREAM, 0.55), stroke=INK, sw=5)
    d.rect(12, 8, 396, 8, r=4, fill=INK, opacity=0.2)


def bar_fill(col):
    def draw(d):
        d.rect(3, 3, 414, 34, r=17, fill=d.lin([(0, light(col, 0.35)), (100, col)]), stroke=INK, sw=5)
        d.rect(16, 9, 380, 7, r=3.5, fill=WHITE, opacity=0.45)
    return draw


def multiplier_bar(d):
    cols = [BLUE, PURPLE, GOLD, PURPLE, BLUE]
    d.rect(3, 6, 494, 56, r=18, fill=dark(CREAM, 0.4), stroke=INK, sw=5)
    for i, c in enumerate(cols):
        x = 8 + i * 97
        d.rect(x, 10, 93, 46, r=12, fill=d.lin([(0, light(c, 0.25)), (100, c)]), stroke=INK, sw=3)
        d.rect(x + 10, 14, 40, 6, r=3, fill=WHITE, opacity=0.4)


def arrow(d):
    d.path("M24 50L4 20L16 20L16 4L32 4L32 20L44 20Z", fill=d.lin([(0, WHITE), (100, GOLD)]), stroke=INK, sw=4)


def icon_ad(d):
    d.rect(4, 6, 56, 40, r=9, fill=d.lin([(0, light(RED, 0.2)), (100, RED)]), stroke=INK, sw=4)
    d.path("M26 16L42 26L26 36Z", fill=WHITE, stroke=INK, sw=3)
    d.line(20, 46, 14, 51, sw=4)
    d.line(44, 46, 50, 51, sw=4)


def confetti(d):
    cols = [GOLD, RED, GREEN, BLUE, PURPLE, SKY, "#ff8fc1"]
    for i in range(26):
        a = i * 137.5 * math.pi / 180
        r = 40 + (i * 53) % 130
        x, y = 180 + r * math.cos(a), 180 + r * math.sin(a)
        c = cols[i % len(cols)]
        if i % 3 == 0:
            d.poly(star_pts(x, y, 12, 5), fill=c, stroke=INK, sw=2)
        elif i % 3 == 1:
            d.open_group("rotate(%d %d %d)" % ((i * 37) % 180, x, y))
            d.rect(x - 10, y - 4, 20, 8, r=3, fill=c, stroke=INK, sw=2)
            d.close_group()
        else:
            d.circle(x, y, 6, fill=c, stroke=INK, sw=2)


def heart(d):
    d.circle(95, 100, 88, fill=d.rad([(0, "#ffd6de", 0.9), (100, "#ffd6de", 0)]))
    d.path("M95 164C30 120 20 84 34 60C50 34 84 36 95 62C106 36 140 34 156 60C170 84 160 120 95 164Z",
           fill=d.lin([(0, light(RED, 0.3)), (100, RED)]), stroke=INK, sw=OL)
    d.ellipse(62, 66, 14, 9, fill=WHITE, opacity=0.55)


def clock(d):
    d.circle(85, 92, 70, fill=dark(CREAM, 0.3), stroke=INK, sw=OL)
    d.circle(85, 86, 70, fill=d.lin([(0, WHITE), (100, CREAM)]), stroke=INK, sw=OL)
    d.rect(70, 4, 30, 16, r=5, fill=RED, stroke=INK, sw=4)
    for k in range(12):
        a = k * math.pi / 6
        d.line(85 + 54 * math.sin(a), 86 - 54 * math.cos(a), 85 + 60 * math.sin(a), 86 - 60 * math.cos(a), sw=4)
    d.path("M85 86L85 40", stroke=INK, sw=7)
    d.path("M85 86L116 100", stroke=RED, sw=6)
    d.circle(85, 86, 7, fill=INK)


# --- house ads ---------------------------------------------------------------------------------

def card_back(d):
    d.rect(0, 0, 1280, 720, fill=d.lin([(0, "#2c2f66"), (100, NIGHT)]))
    d.circle(1060, 140, 64, fill="#fff1c0", stroke=INK, sw=OL)
    d.circle(1082, 126, 52, fill="#2c2f66")
    for i in range(40):
        x, y = (i * 197) % 1280, (i * 89) % 420
        d.circle(x, y, 2 + i % 3, fill=WHITE, opacity=0.5)
    d.path("M0 610Q320 560 640 610Q960 650 1280 600L1280 720L0 720Z", fill="#151a36")
    d.rect(360, 120, 560, 420, r=36, fill=light(NIGHT, 0.12), stroke=INK, sw=OL, opacity=0.9)


def banner_strip(d):
    d.rect(3, 3, 462, 58, r=16, fill=d.lin([(0, "#3a3f80"), (100, "#262a5c")]), stroke=INK, sw=5)
    d.rect(12, 8, 200, 6, r=3, fill=WHITE, opacity=0.25)
    d.rect(430, 8, 28, 16, r=4, fill=GOLD, stroke=INK, sw=2)


def house_icon(d):
    d.rect(3, 3, 46, 46, r=12, fill=d.lin([(0, light(PURPLE, 0.3)), (100, PURPLE)]), stroke=INK, sw=4)
    d.circle(26, 24, 12, fill=WHITE, stroke=INK, sw=3)
    d.circle(22, 22, 3, fill=INK)
    d.circle(31, 22, 3, fill=INK)
    d.path("M16 40Q26 32 36 40", stroke=INK, sw=3)


def ad_progress_back(d):
    d.rect(2, 2, 556, 18, r=9, fill="#151a36", stroke=INK, sw=3, opacity=0.9)


def ad_progress_fill(d):
    d.rect(2, 2, 556, 18, r=9, fill=d.lin([(0, light(GOLD, 0.3)), (100, GOLD)]), stroke=INK, sw=3)


def loading_ring(d):
    for k in range(10):
        a = k * math.pi / 5
        d.circle(48 + 34 * math.sin(a), 48 - 34 * math.cos(a), 4 + k * 0.6, fill=WHITE, opacity=0.2 + k * 0.08)


def rate_panel(d):
    d.rect(4, 8, 352, 198, r=28, fill=dark(CREAM, 0.3), stroke=INK, sw=OL)
    d.rect(4, 4, 352, 196, r=28, fill=CREAM, stroke=INK, sw=OL)


def rate_stars(d):
    for i in range(5):
        d.poly(star_pts(25 + i * 50, 24, 22, 10), fill=d.lin([(0, light(GOLD, 0.4)), (100, GOLD)]), stroke=INK, sw=4)


def monster_card(name):
    def draw(d):
        d.rect(0, 0, 520, 390, r=30, fill=d.lin([(0, "#3a3f80"), (100, "#20244c")]))
        d.ellipse(260, 360, 170, 22, fill=SHADOW, opacity=0.4)
        fig = monsters.figure(name, monsters.MONSTERS[name]()[1]["idle"])
        s = min(360 / fig.h, 460 / fig.w)
        d.defs.extend(fig.defs)
        d.open_group("translate(%s %s) scale(%s)" % (260 - fig.w * s / 2, 370 - fig.h * s, round(s, 3)))
        d.body.extend(fig.body)
        d.close_group()
    return draw


ITEMS = {
    "results/panel": (256, 256, panel),
    "results/ribbon_gold": (600, 150, ribbon(GOLD)),
    "results/ribbon_purple": (600, 150, ribbon(PURPLE)),
    "results/ribbon_red": (600, 150, ribbon(RED)),
    "results/ribbon_green": (600, 150, ribbon(GREEN)),
    "results/ribbon_blue": (600, 150, ribbon(BLUE)),
    "results/progress_back": (420, 40, bar_back),
    "results/progress_fill": (420, 40, bar_fill(GREEN)),
    "results/multiplier_bar": (500, 64, multiplier_bar),
    "results/arrow": (48, 54, arrow),
    "results/icon_ad": (64, 54, icon_ad),
    "results/confetti": (360, 360, confetti),
    "results/revive_heart": (190, 190, heart),
    "results/more_time_clock": (170, 170, clock),
    "ads/card_back": (1280, 720, card_back),
    "ads/banner_strip": (468, 64, banner_strip),
    "ads/house_icon": (52, 52, house_icon),
    "ads/progress_back": (560, 22, ad_progress_back),
    "ads/progress_fill": (560, 22, ad_progress_fill),
    "ads/loading_ring": (96, 96, loading_ring),
    "ads/rate_panel": (360, 210, rate_panel),
    "ads/rate_stars": (250, 48, rate_stars),
    "ads/card_grabbo": (520, 390, monster_card("grabbo")),
    "ads/card_stilta": (520, 390, monster_card("stilta")),
    "ads/card_clanko": (520, 390, monster_card("clanko")),
}


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh, prefix="r")
        fn(d)
        w.write(name, d)
