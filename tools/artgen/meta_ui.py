"""Meta popups' art (content/art/meta/): settings switches and rows, the prize wheel, the seven-day
calendar cards, the skin shop's tabs, cells and marks, and the new-skin offer's glow. Same house
look as ui.py: cream cards with an ink rim, chunky lipped buttons, a white highlight top left."""

import math

from .svg import Doc, INK, WHITE, CREAM, light, dark, n, star_pts, rr_path
from .ui import round_btn, OL, GREEN, BLUE, RED, YELLOW, PURPLE, GOLD, DIAMOND

GREY = "#b9b2c8"
TEAL = "#3cc6b4"
PINK = "#ff8fc1"
ORANGE = "#ff9a3d"


# --- settings ---------------------------------------------------------------------------------

def switch(on):
    def draw(d):
        col = GREEN if on else GREY
        d.rect(4, 10, 240, 112, r=56, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(4, 4, 240, 108, r=54, fill=d.lin([(0, light(col, 0.2)), (100, col)]), stroke=INK, sw=OL)
        d.rect(30, 18, 80, 10, r=5, fill=WHITE, opacity=0.4)
        kx = 186 if on else 62
        d.circle(kx, 62, 44, fill=dark(CREAM, 0.3), stroke=INK, sw=OL)
        d.circle(kx, 56, 42, fill=d.rad([(0, WHITE), (100, CREAM)], cx="40%", cy="35%"), stroke=INK, sw=OL)
        if on:
            d.path("M44 58L58 72L84 42", stroke=WHITE, sw=12)
        else:
            d.path("M168 40L204 76M204 40L168 76", stroke=WHITE, sw=11)
    return draw


def row_plate(d):
    d.rect(4, 6, 248, 120, r=30, fill=dark(CREAM, 0.16), stroke=dark(CREAM, 0.28), sw=4)
    d.rect(4, 4, 248, 116, r=30, fill=light(CREAM, 0.5), stroke=dark(CREAM, 0.22), sw=4)


def name_field(d):
    d.rect(4, 4, 248, 120, r=30, fill=WHITE, stroke=INK, sw=OL)
    d.rect(14, 14, 228, 14, r=7, fill=dark(CREAM, 0.08))


def icon_pen(d):
    d.open_group("rotate(45 64 64)")
    d.rect(50, 6, 28, 88, r=6, fill=YELLOW, stroke=INK, sw=OL)
    d.rect(50, 6, 28, 18, r=6, fill=PINK, stroke=INK, sw=OL)
    d.path("M50 94L64 122L78 94Z", fill=CREAM, stroke=INK, sw=OL)
    d.close_group()


def icon_sound(d):
    d.path("M14 48H38L70 20V108L38 80H14Z", fill=d.lin([(0, light(BLUE, 0.3)), (100, BLUE)]), stroke=INK, sw=OL)
    d.path("M84 44Q98 64 84 84", stroke=INK, sw=OL + 2)
    d.path("M96 30Q120 64 96 98", stroke=INK, sw=OL + 2)


def icon_music(d):
    d.path("M44 96V26L108 12V82", stroke=INK, sw=OL + 4)
    d.path("M44 26L108 12V32L44 46Z", fill=PURPLE, stroke=INK, sw=OL)
    d.ellipse(30, 98, 20, 15, fill=d.lin([(0, light(PURPLE, 0.3)), (100, PURPLE)]), stroke=INK, sw=OL)
    d.ellipse(94, 84, 20, 15, fill=d.lin([(0, light(PURPLE, 0.3)), (100, PURPLE)]), stroke=INK, sw=OL)


def icon_vibrate(d):
    d.rect(40, 14, 48, 100, r=10, fill=d.lin([(0, light(TEAL, 0.3)), (100, TEAL)]), stroke=INK, sw=OL)
    d.rect(48, 26, 32, 66, r=4, fill=WHITE)
    d.circle(64, 102, 5, fill=INK)
    for s in (-1, 1):
        x = 64 + s * 40
        d.path("M%s 40L%s 52L%s 64L%s 76L%s 88" % (n(x), n(x + s * 8), n(x), n(x + s * 8), n(x)), stroke=INK, sw=5)


# --- spin wheel -------------------------------------------------------------------------------

def wheel_disc(col):
    def draw(d):
        d.circle(128, 128, 126, fill=d.rad([(0, light(col, 0.35)), (70, col), (100, dark(col, 0.12))]))
    return draw


def wheel_rim(d):
    d.circle(256, 262, 246, stroke=dark(PURPLE, 0.4), sw=24)
    d.circle(256, 256, 238, stroke=INK, sw=30)
    d.circle(256, 256, 238, stroke=d.lin([(0, light(PURPLE, 0.3)), (100, dark(PURPLE, 0.1))]), sw=20)
    d.circle(256, 256, 224, stroke=INK, sw=OL)
    for i in range(16):
        a = math.radians(i * 22.5)
        x, y = 256 + 238 * math.cos(a), 256 + 238 * math.sin(a)
        d.circle(x, y, 8, fill=light(YELLOW, 0.4) if i % 2 == 0 else WHITE, stroke=INK, sw=3)


def wheel_hub(d):
    d.circle(64, 68, 54, fill=dark(GOLD, 0.35), stroke=INK, sw=OL)
    d.circle(64, 62, 52, fill=d.rad([(0, light(GOLD, 0.5)), (100, GOLD)], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.poly(star_pts(64, 62, 30, 13), fill=WHITE, stroke=INK, sw=4)


def wheel_pointer(d):
    # points down, pivot at the top centre
    d.path("M20 18Q64 -2 108 18L64 122Z", fill=dark(RED, 0.35), stroke=INK, sw=OL)
    d.path("M20 12Q64 -6 108 12L64 114Z", fill=d.lin([(0, light(RED, 0.3)), (100, RED)]), stroke=INK, sw=OL)
    d.circle(64, 26, 12, fill=WHITE, stroke=INK, sw=4)


def wheel_separator(d):
    d.rect(2, 0, 8, 256, r=4, fill=INK)
    d.rect(4, 0, 4, 256, r=2, fill=WHITE, opacity=0.7)


def wheel_stand(d):
    d.path("M70 10H186L236 150H20Z", fill=d.lin([(0, light(PURPLE, 0.2)), (100, dark(PURPLE, 0.2))]), stroke=INK, sw=OL)
    d.rect(6, 140, 244, 30, r=14, fill=dark(PURPLE, 0.3), stroke=INK, sw=OL)


def reward_rays(d):
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        d.path("M128 128L%s %sL%s %sZ" % (n(128 + 128 * math.cos(a0)), n(128 + 128 * math.sin(a0)),
                                           n(128 + 128 * math.cos(a1)), n(128 + 128 * math.sin(a1))),
               fill="#fff3a0", opacity=0.55)
    d.circle(128, 128, 64, fill=d.rad([(0, "#fff3a0", 0.9), (100, "#fff3a0", 0)]))


# --- daily calendar ---------------------------------------------------------------------------

def day_card(kind):
    col = {"normal": light(BLUE, 0.55), "today": YELLOW, "claimed": GREY}[kind]

    def draw(d):
        d.rect(4, 10, 184, 236, r=26, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(4, 4, 184, 232, r=26, fill=d.lin([(0, light(col, 0.35)), (100, col)]), stroke=INK, sw=OL)
        d.path(rr_path(4, 4, 184, 56, 24), fill=dark(col, 0.2) if kind != "today" else ORANGE, stroke=INK, sw=OL)
        d.rect(20, 14, 60, 8, r=4, fill=WHITE, opacity=0.45)
        d.rect(20, 72, 152, 150, r=18, fill=WHITE, opacity=0.55)
    return draw


def gift_box(d):
    d.rect(14, 50, 100, 70, r=10, fill=d.lin([(0, light(PINK, 0.3)), (100, PINK)]), stroke=INK, sw=OL)
    d.rect(8, 34, 112, 26, r=8, fill=light(PINK, 0.15), stroke=INK, sw=OL)
    d.rect(54, 34, 20, 86, fill=YELLOW, stroke=INK, sw=4)
    d.path("M64 34Q40 4 30 20Q26 34 64 34Q102 34 98 20Q88 4 64 34Z", fill=YELLOW, stroke=INK, sw=4)


# --- skin shop --------------------------------------------------------------------------------

def tab(on):
    col = YELLOW if on else light(PURPLE, 0.35)

    def draw(d):
        d.path(rr_path(4, 4, 248, 100, 28), fill=dark(col, 0.3), stroke=INK, sw=OL)
        d.path(rr_path(4, 4, 248, 92 if on else 86, 28), fill=d.lin([(0, light(col, 0.3)), (100, col)]), stroke=INK, sw=OL)
        d.rect(26, 14, 70, 9, r=4, fill=WHITE, opacity=0.45)
    return draw


def cell(kind):
    col = {"locked": "#9c93b4", "owned": light(BLUE, 0.45), "bg": light(PURPLE, 0.45)}[kind]

    def draw(d):
        d.rect(4, 8, 152, 148, r=24, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(4, 4, 152, 144, r=24, fill=d.rad([(0, light(col, 0.45)), (100, col)], cx="40%", cy="30%"),
               stroke=INK, sw=OL)
        d.ellipse(80, 122, 46, 12, fill="#140f22", opacity=0.18)
        d.rect(18, 14, 50, 8, r=4, fill=WHITE, opacity=0.45)
    return draw


def cell_preview_mark(d):
    d.rect(6, 6, 148, 148, r=26, stroke=INK, sw=16)
    d.rect(6, 6, 148, 148, r=26, stroke="#ffe45c", sw=9)


def badge_selected(d):
    d.circle(32, 32, 28, fill=GREEN, stroke=INK, sw=OL)
    d.path("M18 33L28 43L46 22", stroke=WHITE, sw=8)


def icon_video(d):
    d.rect(8, 28, 84, 72, r=16, fill=d.lin([(0, light(RED, 0.3)), (100, RED)]), stroke=INK, sw=OL)
    d.path("M92 52L120 34V94L92 76Z", fill=RED, stroke=INK, sw=OL)
    d.path("M38 46L66 64L38 82Z", fill=WHITE, stroke=INK, sw=4)


def icon_dice(d):
    d.rect(14, 14, 100, 100, r=22, fill=WHITE, stroke=INK, sw=OL)
    for (x, y) in ((40, 40), (88, 40), (64, 64), (40, 88), (88, 88)):
        d.circle(x, y, 9, fill=INK)


def pedestal(d):
    d.ellipse(128, 50, 120, 36, fill=dark(PURPLE, 0.3), stroke=INK, sw=OL)
    d.path("M8 44V60Q128 110 248 60V44", fill=dark(PURPLE, 0.3), stroke=INK, sw=OL)
    d.ellipse(128, 40, 120, 34, fill=d.lin([(0, light(PURPLE, 0.45)), (100, PURPLE)]), stroke=INK, sw=OL)
    d.ellipse(96, 30, 40, 8, fill=WHITE, opacity=0.4)


def progress_back(d):
    d.rect(4, 4, 248, 40, r=20, fill="#3a3350", stroke=INK, sw=OL)


def progress_fill(d):
    d.rect(4, 4, 248, 40, r=20, fill=d.lin([(0, light(YELLOW, 0.35)), (100, ORANGE)]), stroke=INK, sw=OL)
    d.rect(20, 10, 120, 8, r=4, fill=WHITE, opacity=0.5)


ITEMS = {
    "meta/switch_on": (248, 128, switch(True)),
    "meta/switch_off": (248, 128, switch(False)),
    "meta/row_plate": (256, 128, row_plate),
    "meta/name_field": (256, 128, name_field),
    "meta/icon_pen": (128, 128, icon_pen),
    "meta/icon_sound": (128, 128, icon_sound),
    "meta/icon_music": (128, 128, icon_music),
    "meta/icon_vibrate": (128, 128, icon_vibrate),
    "meta/button_round_red": (128, 128, round_btn(RED, False)),
    "meta/button_round_red_pressed": (128, 128, round_btn(RED, True)),
    "meta/wheel_disc_a": (256, 256, wheel_disc(light(YELLOW, 0.2))),
    "meta/wheel_disc_b": (256, 256, wheel_disc(light(PINK, 0.15))),
    "meta/wheel_rim": (512, 520, wheel_rim),
    "meta/wheel_hub": (128, 128, wheel_hub),
    "meta/wheel_pointer": (128, 128, wheel_pointer),
    "meta/wheel_separator": (12, 256, wheel_separator),
    "meta/wheel_stand": (256, 176, wheel_stand),
    "meta/reward_rays": (256, 256, reward_rays),
    "meta/day_card": (192, 256, day_card("normal")),
    "meta/day_card_today": (192, 256, day_card("today")),
    "meta/day_card_claimed": (192, 256, day_card("claimed")),
    "meta/gift_box": (128, 128, gift_box),
    "meta/tab_on": (256, 112, tab(True)),
    "meta/tab_off": (256, 112, tab(False)),
    "meta/cell_locked": (160, 160, cell("locked")),
    "meta/cell_owned": (160, 160, cell("owned")),
    "meta/cell_bg": (160, 160, cell("bg")),
    "meta/cell_preview_mark": (160, 160, cell_preview_mark),
    "meta/badge_selected": (64, 64, badge_selected),
    "meta/icon_video": (128, 128, icon_video),
    "meta/icon_dice": (128, 128, icon_dice),
    "meta/pedestal": (256, 112, pedestal),
    "meta/progress_back": (256, 48, progress_back),
    "meta/progress_fill": (256, 48, progress_fill),
}


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh)
        fn(d)
        w.write(name, d)
