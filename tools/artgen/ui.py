"""UI art: chunky rounded buttons with a bottom lip (pressed ones lose it),
cream panels with an ink rim, and small bold icons."""

from .svg import Doc, INK, WHITE, CREAM, light, dark, n, star_pts, gear_path, rr_path

OL = 6
GREEN, BLUE, RED, YELLOW, PURPLE = "#6bd66b", "#5ab0ff", "#ff6b6b", "#ffc93c", "#a98bf0"
GOLD, DIAMOND = "#ffc93c", "#5fe0f5"


def pill(w, h, col, pressed):
    def draw(d):
        lip = 0 if pressed else 10
        top = 10 if pressed else 4
        d.rect(4, 8, w - 8, h - 12, r=(h - 12) / 2, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(4, top, w - 8, h - 12 - lip + (0 if pressed else 4) - (6 if pressed else 0), r=(h - 22) / 2,
               fill=d.lin([(0, light(col, 0.25)), (100, col if not pressed else dark(col, 0.1))]), stroke=INK, sw=OL)
        if not pressed:
            d.rect(22, top + 8, w * 0.35, 8, r=4, fill=WHITE, opacity=0.45)
    return draw


def round_btn(col, pressed):
    def draw(d):
        d.circle(64, 68, 56, fill=dark(col, 0.35), stroke=INK, sw=OL)
        cy = 68 if pressed else 60
        d.circle(64, cy, 54 if pressed else 54, fill=d.rad([(0, light(col, 0.3)), (100, col if not pressed else dark(col, 0.12))],
                                                          cx="40%", cy="35%", r="70%"), stroke=INK, sw=OL)
        if not pressed:
            d.ellipse(46, 36, 18, 9, fill=WHITE, opacity=0.45)
    return draw


def panel(d):
    d.rect(6, 10, 244, 242, r=36, fill=dark(CREAM, 0.3), stroke=INK, sw=OL)
    d.rect(6, 4, 244, 238, r=36, fill=CREAM, stroke=INK, sw=OL)
    d.rect(22, 20, 212, 206, r=24, stroke=dark(CREAM, 0.12), sw=4)


def popup(d):
    d.rect(8, 16, 496, 362, r=44, fill=dark(CREAM, 0.35), stroke=INK, sw=OL)
    d.rect(8, 8, 496, 356, r=44, fill=CREAM, stroke=INK, sw=OL)
    d.path(rr_path(8, 8, 496, 84, 40), fill=d.lin([(0, light(PURPLE, 0.2)), (100, PURPLE)]), stroke=INK, sw=OL)
    d.rect(8, 70, 496, 22, fill=PURPLE)
    d.line(11, 92, 501, 92, stroke=INK, sw=OL)
    d.rect(40, 24, 160, 10, r=5, fill=WHITE, opacity=0.4)
    d.rect(30, 110, 452, 232, r=26, fill=light(CREAM, 0.4), stroke=dark(CREAM, 0.15), sw=4)


def stick_base(d):
    d.circle(128, 128, 120, fill="#2b2340", opacity=0.35)
    d.circle(128, 128, 116, stroke=WHITE, sw=8, opacity=0.7)
    d.circle(128, 128, 84, stroke=WHITE, sw=3, opacity=0.35)
    for a in (0, 90, 180, 270):
        d.open_group("rotate(%d 128 128)" % a)
        d.path("M116 26L128 14L140 26Z", fill=WHITE, opacity=0.7)
        d.close_group()


def stick_knob(d):
    d.circle(64, 68, 56, fill=dark(CREAM, 0.35), stroke=INK, sw=OL)
    d.circle(64, 62, 54, fill=d.rad([(0, WHITE), (100, CREAM)], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.circle(64, 62, 30, stroke=dark(CREAM, 0.18), sw=5)


def glove(d, x, y, s, col=WHITE):
    d.open_group("translate(%s %s) scale(%s)" % (n(x), n(y), n(s)))
    d.path("M12 13Q14 4 20 6L22 12L26 3Q31 1 31 7L29 14L36 9Q41 8 40 14L32 20L39 22Q43 25 39 28L30 28"
           "Q28 36 18 36Q12 35 11 28Z", fill=col, stroke=INK, sw=4)
    d.path("M16 12Q12 6 7 10Q6 14 12 17", fill=col, stroke=INK, sw=4)
    d.rect(2, 10, 12, 20, r=4, fill="#ff4d5e", stroke=INK, sw=4)
    d.close_group()


def hand_btn(d):
    round_btn(RED, False)(d)
    glove(d, 28, 26, 1.8)


def hide_btn(d):
    round_btn(BLUE, False)(d)
    d.rect(40, 22, 48, 70, r=8, fill="#c9d3e0", stroke=INK, sw=5)
    d.rect(46, 30, 17, 56, r=3, fill="#9fb0c4", stroke=INK, sw=3)
    d.rect(65, 30, 17, 56, r=3, fill="#9fb0c4", stroke=INK, sw=3)
    d.ellipse(56, 42, 4, 3, fill="#fff6d8")
    d.ellipse(72, 42, 4, 3, fill="#fff6d8")


def mission_btn(d):
    round_btn(YELLOW, False)(d)
    d.path("M42 34H86V92H42Z", fill=WHITE, stroke=INK, sw=5)
    d.rect(54, 26, 20, 14, r=4, fill="#9b7be8", stroke=INK, sw=4)
    for y in (52, 66, 80):
        d.path("M50 %sl4 4l7 -8" % n(y), stroke="#6bd66b", sw=4)
        d.line(66, y, 80, y, stroke=INK, sw=4)


def gear(d):
    d.path(gear_path(64, 64, 58, 44, 8, hole=18), fill=d.lin([(0, "#c9d3e0"), (100, "#8f9bb0")]), stroke=INK, sw=OL,
           fill_rule="evenodd")


def close_x(d):
    d.circle(64, 68, 56, fill=dark(RED, 0.35), stroke=INK, sw=OL)
    d.circle(64, 62, 54, fill=RED, stroke=INK, sw=OL)
    d.path("M42 40L86 84M86 40L42 84", stroke=INK, sw=22)
    d.path("M42 40L86 84M86 40L42 84", stroke=WHITE, sw=12)


def coin(d):
    d.circle(64, 68, 56, fill=dark(GOLD, 0.3), stroke=INK, sw=OL)
    d.circle(64, 62, 54, fill=d.rad([(0, light(GOLD, 0.45)), (100, GOLD)], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.circle(64, 62, 38, stroke=dark(GOLD, 0.2), sw=5)
    # the moon stamp
    d.path("M74 36A28 28 0 1 0 82 82A22 22 0 1 1 74 36Z", fill=dark(GOLD, 0.15))
    d.ellipse(44, 36, 12, 6, fill=WHITE, opacity=0.55)


def diamond(d):
    d.poly([(64, 118), (6, 46), (30, 14), (98, 14), (122, 46)], fill=DIAMOND, stroke=INK, sw=OL)
    d.poly([(30, 14), (44, 46), (64, 14)], fill=light(DIAMOND, 0.5))
    d.poly([(64, 14), (84, 46), (98, 14)], fill=light(DIAMOND, 0.25))
    d.poly([(6, 46), (44, 46), (64, 118)], fill=dark(DIAMOND, 0.1))
    d.poly([(84, 46), (122, 46), (64, 118)], fill=dark(DIAMOND, 0.25))
    d.path("M6 46H122M44 46L64 118L84 46M30 14L44 46L64 14L84 46L98 14", stroke=INK, sw=3)


def tick(d):
    d.circle(64, 64, 58, fill=GREEN, stroke=INK, sw=OL)
    d.path("M34 66L56 88L96 42", stroke=INK, sw=22)
    d.path("M34 66L56 88L96 42", stroke=WHITE, sw=12)


def lock(d):
    d.path("M38 60V42Q38 16 64 16Q90 16 90 42V60", stroke=INK, sw=22)
    d.path("M38 60V42Q38 16 64 16Q90 16 90 42V60", stroke="#c9d3e0", sw=10)
    d.rect(22, 56, 84, 64, r=16, fill=d.lin([(0, light(GOLD, 0.3)), (100, dark(GOLD, 0.1))]), stroke=INK, sw=OL)
    d.circle(64, 82, 9, fill=INK)
    d.rect(60, 84, 8, 20, r=3, fill=INK)


def star(d):
    d.poly(star_pts(64, 68, 60, 28), fill=d.lin([(0, light(GOLD, 0.35)), (100, GOLD)]), stroke=INK, sw=OL)
    d.ellipse(50, 44, 8, 5, fill=WHITE, opacity=0.6)


def clock(d):
    d.circle(64, 66, 54, fill=WHITE, stroke=INK, sw=OL)
    d.circle(64, 66, 54, stroke=BLUE, sw=10)
    d.circle(64, 66, 54, stroke=INK, sw=OL)
    d.rect(52, 2, 24, 14, r=4, fill=BLUE, stroke=INK, sw=4)
    d.line(64, 66, 64, 36, stroke=INK, sw=7)
    d.line(64, 66, 84, 76, stroke=RED, sw=7)
    d.circle(64, 66, 6, fill=INK)


def skin_icon(d):
    d.path("M64 10Q72 10 72 18Q72 24 64 28L64 34", stroke=INK, sw=5)
    d.path("M64 34L10 58L16 66H112L118 58Z", stroke="#9fb0c4", sw=6)
    d.path("M36 44L14 58L24 76L36 70V118H92V70L104 76L114 58L92 44Q80 54 64 54Q48 54 36 44Z",
           fill=d.lin([(0, light(PURPLE, 0.25)), (100, PURPLE)]), stroke=INK, sw=OL)
    d.poly(star_pts(64, 86, 12, 5), fill="#ffe066", stroke=INK, sw=2)


def avatar_border(alive):
    col = GREEN if alive else "#8f879c"

    def draw(d):
        d.circle(64, 64, 58, stroke=INK, sw=16)
        d.circle(64, 64, 58, stroke=col, sw=9)
        if not alive:
            d.path("M24 24L104 104", stroke=INK, sw=14)
            d.path("M24 24L104 104", stroke=RED, sw=7)
    return draw


def bar_back(d):
    d.rect(4, 4, 248, 40, r=20, fill="#3a3350", stroke=INK, sw=OL)


def bar_fill(d):
    d.rect(4, 4, 248, 40, r=20, fill=d.lin([(0, light(GREEN, 0.3)), (100, GREEN)]), stroke=INK, sw=OL)
    d.rect(20, 10, 120, 8, r=4, fill=WHITE, opacity=0.45)


def toast(d):
    d.rect(4, 4, 504, 88, r=44, fill=INK, opacity=0.85)
    d.rect(10, 10, 492, 76, r=38, stroke=WHITE, sw=3, opacity=0.4)


def badge(d):
    d.path("M10 10H150L136 36L150 62H10Z", fill=RED, stroke=INK, sw=OL)
    d.poly(star_pts(34, 36, 14, 6), fill="#ffe066", stroke=INK, sw=2)


def attack_icon(kind):
    def draw(d):
        round_btn({"pipkin": RED, "grabbo": PURPLE, "stilta": BLUE, "clanko": "#ff9a3d"}[kind], False)(d)
        if kind == "pipkin":
            glove(d, 28, 26, 1.8)
        elif kind == "grabbo":
            d.path("M30 30Q64 14 98 30Q110 50 104 70L110 96Q108 104 100 98L92 78L88 100Q84 108 76 102L74 80L64 102"
                   "Q56 108 52 100L56 78L40 96Q32 100 30 92L40 66Q22 60 22 44Z", fill="#e6dcf7", stroke=INK, sw=5)
        elif kind == "stilta":
            for (x, a) in ((40, 14), (54, 5), (68, -5), (82, -14)):
                d.open_group("rotate(%d %d 50)" % (a, x))
                d.rect(x - 4, 24, 8, 70, r=4, fill="#ede6d6", stroke=INK, sw=4)
                d.close_group()
            d.rect(32, 20, 64, 24, r=10, fill="#ede6d6", stroke=INK, sw=5)
        else:
            d.rect(46, 18, 36, 24, r=6, fill="#d08a4e", stroke=INK, sw=5)
            d.path("M48 38L22 70L34 102L48 96L42 70L60 46Z", fill="#a7b4c2", stroke=INK, sw=5)
            d.path("M80 38L106 70L94 102L80 96L86 70L68 46Z", fill="#a7b4c2", stroke=INK, sw=5)
    return draw


ITEMS = {
    "ui/button_pill_green": (256, 96, pill(256, 96, GREEN, False)),
    "ui/button_pill_green_pressed": (256, 96, pill(256, 96, GREEN, True)),
    "ui/button_pill_blue": (256, 96, pill(256, 96, BLUE, False)),
    "ui/button_pill_blue_pressed": (256, 96, pill(256, 96, BLUE, True)),
    "ui/button_pill_red": (256, 96, pill(256, 96, RED, False)),
    "ui/button_pill_red_pressed": (256, 96, pill(256, 96, RED, True)),
    "ui/button_pill_yellow": (256, 96, pill(256, 96, YELLOW, False)),
    "ui/button_pill_yellow_pressed": (256, 96, pill(256, 96, YELLOW, True)),
    "ui/button_round": (128, 128, round_btn(BLUE, False)),
    "ui/button_round_pressed": (128, 128, round_btn(BLUE, True)),
    "ui/button_round_green": (128, 128, round_btn(GREEN, False)),
    "ui/button_round_green_pressed": (128, 128, round_btn(GREEN, True)),
    "ui/panel": (256, 256, panel),
    "ui/popup_frame": (512, 384, popup),
    "ui/stick_base": (256, 256, stick_base),
    "ui/stick_knob": (128, 128, stick_knob),
    "ui/button_hand": (128, 128, hand_btn),
    "ui/button_hide": (128, 128, hide_btn),
    "ui/button_mission": (128, 128, mission_btn),
    "ui/icon_settings": (128, 128, gear),
    "ui/icon_close": (128, 128, close_x),
    "ui/icon_coin": (128, 128, coin),
    "ui/icon_diamond": (128, 128, diamond),
    "ui/icon_tick": (128, 128, tick),
    "ui/icon_lock": (128, 128, lock),
    "ui/icon_star": (128, 128, star),
    "ui/icon_clock": (128, 128, clock),
    "ui/icon_skin": (128, 128, skin_icon),
    "ui/avatar_border_alive": (128, 128, avatar_border(True)),
    "ui/avatar_border_unalive": (128, 128, avatar_border(False)),
    "ui/bar_back": (256, 48, bar_back),
    "ui/bar_fill": (256, 48, bar_fill),
    "ui/toast": (512, 96, toast),
    "ui/badge_most_played": (160, 72, badge),
    "ui/icon_attack_pipkin": (128, 128, attack_icon("pipkin")),
    "ui/icon_attack_grabbo": (128, 128, attack_icon("grabbo")),
    "ui/icon_attack_stilta": (128, 128, attack_icon("stilta")),
    "ui/icon_attack_clanko": (128, 128, attack_icon("clanko")),
}


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh)
        fn(d)
        w.write(name, d)
