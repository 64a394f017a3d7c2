"""Mini-task popup art (tasks/ui/): the device panel, keys, knobs, levers and gadgets of the task
popups, and the tutorial hand with its small skeleton (content/skeletons/task_hand.json).

Pictures the game tints (signal bars, lamps, reflex lights, slider linings and marks, memory keys)
are drawn light, so that a green or red tint reads clearly."""

import json
import os

from .svg import Doc, INK, WHITE, CREAM, light, dark, rr_path
from .ui import glove, round_btn

OL = 6
GREEN, BLUE, RED, YELLOW, PURPLE, TEAL = "#6bd66b", "#5ab0ff", "#ff6b6b", "#ffc93c", "#a98bf0", "#3cc6b4"
SCREEN = "#1f2a3a"
STEEL, STEEL_DARK = "#a7b4c2", "#5d6577"


def panel(d):
    # Sliced 256 x 256: a teal device header over a cream body with screws in the corners.
    d.rect(6, 12, 244, 238, r=34, fill=dark(CREAM, 0.35), stroke=INK, sw=OL)
    d.rect(6, 6, 244, 236, r=34, fill=CREAM, stroke=INK, sw=OL)
    d.path(rr_path(6, 6, 244, 104, 32), fill=d.lin([(0, light(TEAL, 0.25)), (100, TEAL)]), stroke=INK, sw=OL)
    d.rect(6, 84, 244, 26, fill=TEAL)
    d.line(9, 110, 247, 110, stroke=INK, sw=OL)
    d.rect(30, 22, 90, 10, r=5, fill=WHITE, opacity=0.4)
    for x, y in ((26, 226), (230, 226)):
        d.circle(x, y, 7, fill=light(STEEL, 0.3), stroke=INK, sw=3)
        d.line(x - 4, y, x + 4, y, stroke=INK, sw=2)


def leave(d):
    round_btn(RED, False)(d)
    d.line(42, 38, 86, 82, stroke=INK, sw=22)
    d.line(86, 38, 42, 82, stroke=INK, sw=22)
    d.line(42, 38, 86, 82, stroke=WHITE, sw=12)
    d.line(86, 38, 42, 82, stroke=WHITE, sw=12)


def hand(d):
    # A pointing glove, fingertip at the top left.
    d.open_group("rotate(-20 64 64)")
    d.path("M40 18Q40 6 50 6Q60 6 60 18L60 54L70 50Q80 48 84 56L92 54Q102 54 104 64L108 66Q118 68 118 80"
           "L116 100Q112 120 90 122L62 122Q46 120 40 104L28 80Q24 70 32 66Q40 62 46 72L40 60Z",
           fill=WHITE, stroke=INK, sw=OL)
    d.line(70, 52, 72, 76, stroke=INK, sw=4)
    d.line(92, 56, 92, 80, stroke=INK, sw=4)
    d.rect(54, 112, 56, 16, r=6, fill="#ff4d5e", stroke=INK, sw=4)
    d.ellipse(48, 20, 5, 8, fill="#ffffff", opacity=0.5)
    d.close_group()


def piano_bed(d):
    d.rect(4, 8, 952, 332, r=26, fill=dark("#8d5a3b", 0.3), stroke=INK, sw=OL)
    d.rect(4, 4, 952, 324, r=26, fill=d.lin([(0, "#b07a52"), (100, "#8d5a3b")]), stroke=INK, sw=OL)
    d.rect(20, 18, 920, 14, r=7, fill=WHITE, opacity=0.25)


def piano_key(on):
    def draw(d):
        body = YELLOW if on else WHITE
        d.rect(4, 4, 92, 282, r=14, fill=dark(body, 0.2), stroke=INK, sw=OL)
        d.rect(4, 4, 92, 270, r=14, fill=d.lin([(0, light(body, 0.3)), (100, body)]), stroke=INK, sw=OL)
        if on:
            d.circle(50, 220, 22, fill=WHITE, opacity=0.7)
        d.rect(16, 14, 14, 200, r=7, fill="#ffffff", opacity=0.4)
    return draw


def board(col):
    def draw(d):
        d.rect(4, 8, 248, 244, r=28, fill=dark(col, 0.35), stroke=INK, sw=OL)
        d.rect(4, 4, 248, 238, r=28, fill=d.lin([(0, light(col, 0.15)), (100, col)]), stroke=INK, sw=OL)
        d.rect(18, 16, 80, 8, r=4, fill=WHITE, opacity=0.3)
    return draw


def board_shade(d):
    """The keypad board's outline in white, for a tint laid over the whole board (its fail flash)."""
    d.rect(1, 1, 254, 254, r=31, fill="#ffffff")


def memo_key(on):
    def draw(d):
        top = light(YELLOW, 0.45) if on else WHITE
        d.rect(6, 12, 116, 110, r=22, fill=dark(top, 0.3), stroke=INK, sw=OL)
        d.rect(6, 6, 116, 104, r=22, fill=d.lin([(0, "#ffffff"), (100, top)]), stroke=INK, sw=OL)
        if on:
            d.circle(64, 58, 30, fill=YELLOW, opacity=0.9)
            d.circle(56, 50, 10, fill="#ffffff", opacity=0.7)
        else:
            d.circle(64, 58, 30, stroke=dark(WHITE, 0.2), sw=5)
    return draw


def lamp(d):
    d.rect(38, 96, 52, 26, r=6, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.circle(64, 58, 46, fill=d.rad([(0, "#ffffff"), (100, "#f0ece4")], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.ellipse(48, 40, 14, 9, fill="#ffffff", opacity=0.8)


def reflex_pad(d):
    d.rect(6, 12, 116, 110, r=56, fill=dark(SCREEN, 0.2), stroke=INK, sw=OL)
    d.rect(6, 6, 116, 104, r=52, fill=d.lin([(0, light(SCREEN, 0.25)), (100, SCREEN)]), stroke=INK, sw=OL)
    d.circle(64, 58, 30, stroke=light(SCREEN, 0.35), sw=5)


def reflex_light(d):
    d.circle(64, 60, 54, fill=d.rad([(0, "#ffffff"), (55, "#fff3a0"), (100, "#ffc93c", 0)]))
    d.circle(64, 60, 30, fill="#ffffff", stroke=INK, sw=4)


def camera_key(on):
    def draw(d):
        scr = light(GREEN, 0.3) if on else "#34465e"
        d.rect(4, 8, 120, 96, r=14, fill=dark(STEEL, 0.4), stroke=INK, sw=OL)
        d.rect(4, 4, 120, 92, r=14, fill=STEEL, stroke=INK, sw=OL)
        d.rect(14, 14, 100, 72, r=8, fill=scr, stroke=INK, sw=4, opacity=0.9 if on else 1)
        if on:
            d.circle(100, 24, 6, fill="#ff4d5e", stroke=INK, sw=2)
        else:
            d.line(20, 30, 60, 30, stroke="#ffffff", sw=3, opacity=0.15)
            d.line(20, 46, 90, 46, stroke="#ffffff", sw=3, opacity=0.15)
    return draw


def router(d):
    d.rect(40, 150, 280, 150, r=30, fill=dark(WHITE, 0.25), stroke=INK, sw=OL)
    d.rect(40, 144, 280, 144, r=30, fill=d.lin([(0, "#ffffff"), (100, "#e8e2f2")]), stroke=INK, sw=OL)
    for x in (90, 270):
        d.rect(x - 10, 40, 20, 110, r=10, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.rect(70, 300, 40, 30, r=6, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(250, 300, 40, 30, r=6, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(60, 156, 110, 12, r=6, fill="#ffffff", opacity=0.6)


def signal_bar(d):
    d.rect(4, 4, 40, 120, r=10, fill=WHITE, stroke=INK, sw=OL)


def power_led(d):
    d.circle(32, 32, 24, fill=WHITE, stroke=INK, sw=OL)
    d.path("M32 16L32 32M22 22Q14 32 22 42Q32 50 42 42Q50 32 42 22", stroke=INK, sw=4)


def bar_back(d):
    d.rect(3, 3, 350, 38, r=19, fill=SCREEN, stroke=INK, sw=OL)


def bar_fill(d):
    d.rect(0, 0, 520, 26, r=13, fill=d.lin([(0, light(GREEN, 0.3)), (100, GREEN)]))


def power_btn(on):
    def draw(d):
        col = GREEN if on else RED
        d.circle(100, 108, 88, fill=dark(col, 0.35), stroke=INK, sw=OL)
        cy = 108 if on else 98
        d.circle(100, cy, 86, fill=d.rad([(0, light(col, 0.35)), (100, col)], cx="40%", cy="35%"), stroke=INK, sw=OL)
        d.path("M100 %d L100 %d" % (cy - 50, cy - 6), stroke=WHITE, sw=14)
        d.path("M72 %d Q50 %d 70 %d Q100 %d 130 %d Q150 %d 128 %d" % (cy - 34, cy + 4, cy + 30, cy + 50, cy + 30, cy + 4, cy - 34),
               stroke=WHITE, sw=14)
        if not on:
            d.ellipse(70, 50, 24, 12, fill="#ffffff", opacity=0.4)
    return draw


def turntable(d):
    d.rect(6, 14, 548, 360, r=30, fill=dark("#c98b5e", 0.35), stroke=INK, sw=OL)
    d.rect(6, 6, 548, 354, r=30, fill=d.lin([(0, "#e0a878"), (100, "#c98b5e")]), stroke=INK, sw=OL)
    d.circle(220, 190, 160, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.rect(440, 40, 90, 300, r=20, fill=dark("#c98b5e", 0.15), stroke=INK, sw=4)
    d.rect(24, 20, 120, 10, r=5, fill="#ffffff", opacity=0.3)


def disc(d):
    d.circle(150, 150, 144, fill="#3a3350", stroke=INK, sw=OL)
    for r in (120, 100, 80):
        d.circle(150, 150, r, stroke="#54486e", sw=4)
    d.circle(150, 150, 44, fill=RED, stroke=INK, sw=OL)
    d.circle(150, 150, 8, fill=INK)
    d.path("M60 80Q90 40 150 34", stroke="#ffffff", sw=8, opacity=0.25)


def tone_arm(d):
    d.circle(30, 24, 20, fill=STEEL, stroke=INK, sw=OL)
    d.rect(24, 30, 12, 180, r=6, fill=light(STEEL, 0.2), stroke=INK, sw=4)
    d.rect(14, 200, 32, 34, r=6, fill=STEEL_DARK, stroke=INK, sw=4)


def lever(d):
    d.rect(50, 60, 20, 86, r=8, fill=STEEL, stroke=INK, sw=OL)
    d.rect(20, 128, 80, 20, r=8, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.circle(60, 44, 40, fill=d.rad([(0, light(RED, 0.4)), (100, RED)], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.ellipse(48, 30, 12, 7, fill="#ffffff", opacity=0.5)


def monitor(d):
    d.rect(6, 6, 748, 348, r=28, fill="#4a3f66", stroke=INK, sw=OL)
    d.rect(26, 26, 708, 308, r=16, fill=d.lin([(0, "#33506e"), (100, SCREEN)]), stroke=INK, sw=4)
    d.rect(44, 40, 200, 10, r=5, fill="#ffffff", opacity=0.15)


def folder(d):
    d.path("M8 30L8 122L142 122L142 40L70 40L58 24L14 24Z", fill=YELLOW, stroke=INK, sw=OL)
    d.rect(8, 50, 134, 72, r=8, fill=light(YELLOW, 0.3), stroke=INK, sw=OL)


def cloud(d):
    d.path("M40 112Q8 112 10 84Q12 60 40 62Q44 28 80 26Q112 26 120 56Q158 54 160 86Q160 112 132 112Z",
           fill=d.lin([(0, "#ffffff"), (100, light(BLUE, 0.5))]), stroke=INK, sw=OL)
    d.path("M85 96L85 62M70 76L85 60L100 76", stroke=BLUE, sw=8)


def file_icon(d):
    d.path("M6 6L46 6L64 24L64 78L6 78Z", fill=WHITE, stroke=INK, sw=OL)
    d.path("M46 6L46 24L64 24", fill=dark(WHITE, 0.15), stroke=INK, sw=4)
    for y in (40, 52, 64):
        d.line(16, y, 54, y, stroke=BLUE, sw=4)


def dispenser(d):
    d.rect(30, 160, 180, 216, r=18, fill=d.lin([(0, "#ffffff"), (100, "#e2dcee")]), stroke=INK, sw=OL)
    d.rect(80, 220, 80, 50, r=10, fill=SCREEN, stroke=INK, sw=4)
    d.rect(104, 262, 32, 30, r=6, fill=BLUE, stroke=INK, sw=4)
    d.rect(50, 176, 60, 10, r=5, fill="#ffffff", opacity=0.6)


def jug(d):
    # A clear jug: outline and shine only, so the water fill behind it shows.
    d.path("M60 8L110 8L110 28Q160 40 160 80L160 140Q160 152 148 152L22 152Q10 152 10 140L10 80Q10 40 60 28Z",
           fill=light(BLUE, 0.75), stroke=INK, sw=OL, opacity=0.55)
    d.path("M60 8L110 8L110 28Q160 40 160 80L160 140Q160 152 148 152L22 152Q10 152 10 140L10 80Q10 40 60 28Z",
           stroke=INK, sw=OL)
    d.rect(26, 60, 12, 70, r=6, fill="#ffffff", opacity=0.6)


def jug_water(d):
    # The jug's inside below the neck (the jug drawn over it centre on centre), so a full jug's water
    # stays within its shoulders.
    d.path("M52 16L98 16Q146 28 146 66L146 122Q146 130 138 130L12 130Q4 130 4 122L4 66Q4 28 52 16Z",
           fill=d.lin([(0, light(BLUE, 0.2)), (100, BLUE)]))


def thermostat(d):
    d.rect(6, 12, 548, 402, r=40, fill=dark(WHITE, 0.3), stroke=INK, sw=OL)
    d.rect(6, 6, 548, 394, r=40, fill=d.lin([(0, "#ffffff"), (100, "#e6e0ee")]), stroke=INK, sw=OL)
    d.rect(34, 34, 492, 338, r=24, fill=d.lin([(0, "#2f4560"), (100, SCREEN)]), stroke=INK, sw=4)
    d.line(280, 90, 280, 330, stroke="#ffffff", sw=3, opacity=0.2)


def arrow(up):
    def draw(d):
        round_btn(BLUE, False)(d)
        pts = [(64, 30), (96, 72), (76, 72), (76, 92), (52, 92), (52, 72), (32, 72)] if up else \
              [(64, 94), (96, 52), (76, 52), (76, 32), (52, 32), (52, 52), (32, 52)]
        d.poly(pts, fill=WHITE, stroke=INK, sw=4)
    return draw


def monitor_board(d):
    d.rect(6, 12, 748, 482, r=30, fill=dark(SCREEN, 0.2), stroke=INK, sw=OL)
    d.rect(6, 6, 748, 476, r=30, fill=d.lin([(0, "#30475f"), (100, SCREEN)]), stroke=INK, sw=OL)
    for y in range(60, 460, 50):
        d.line(30, y, 730, y, stroke="#ffffff", sw=2, opacity=0.08)


def slider_lining(d):
    d.rect(4, 4, 52, 471, r=26, fill=WHITE, stroke=INK, sw=OL)


def slider_mark(d):
    d.path("M4 20L24 4L24 36Z", fill=WHITE, stroke=INK, sw=4)
    d.path("M146 20L126 4L126 36Z", fill=WHITE, stroke=INK, sw=4)
    d.rect(24, 14, 102, 12, r=6, fill=WHITE, stroke=INK, sw=3)


def slider_fill(d):
    d.rect(0, 0, 36, 200, r=18, fill=d.lin([(0, light(TEAL, 0.3)), (100, TEAL)]))


def slider_knob(d):
    d.rect(4, 8, 120, 56, r=18, fill=dark(YELLOW, 0.35), stroke=INK, sw=OL)
    d.rect(4, 4, 120, 50, r=18, fill=d.lin([(0, light(YELLOW, 0.35)), (100, YELLOW)]), stroke=INK, sw=OL)
    for x in (48, 64, 80):
        d.line(x, 16, x, 42, stroke=dark(YELLOW, 0.4), sw=4)


def lever_slot(d):
    d.rect(6, 6, 48, 328, r=24, fill=SCREEN, stroke=INK, sw=OL)
    d.rect(18, 20, 8, 290, r=4, fill="#ffffff", opacity=0.12)


def lever_knob(d):
    d.circle(60, 64, 52, fill=dark(RED, 0.35), stroke=INK, sw=OL)
    d.circle(60, 58, 50, fill=d.rad([(0, light(RED, 0.4)), (100, RED)], cx="40%", cy="35%"), stroke=INK, sw=OL)
    d.ellipse(44, 38, 16, 9, fill="#ffffff", opacity=0.5)
    d.path("M40 58L80 58M40 72L80 72", stroke=dark(RED, 0.4), sw=5)


def switch_light(d):
    d.rect(6, 6, 78, 48, r=14, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.circle(30, 30, 12, fill=RED, stroke=INK, sw=3)
    d.circle(60, 30, 12, fill=GREEN, stroke=INK, sw=3)


def bin_(d):
    d.path("M30 70L290 70L262 372L58 372Z", fill=d.lin([(0, light(TEAL, 0.2)), (100, dark(TEAL, 0.2))]), stroke=INK, sw=OL)
    d.rect(14, 40, 292, 36, r=14, fill=dark(TEAL, 0.15), stroke=INK, sw=OL)
    for x in (110, 160, 210):
        d.line(x, 110, x - (x - 160) * 0.15, 340, stroke=dark(TEAL, 0.35), sw=6)


def leaf(col):
    def draw(d):
        d.path("M35 6Q66 30 35 64Q4 30 35 6Z", fill=col, stroke=INK, sw=4)
        d.line(35, 12, 35, 60, stroke=dark(col, 0.35), sw=3)
    return draw


def conveyor(d):
    d.rect(6, 40, 508, 110, r=55, fill=STEEL_DARK, stroke=INK, sw=OL)
    d.rect(30, 60, 460, 70, r=35, fill="#3a3350", stroke=INK, sw=4)
    for x in range(70, 470, 60):
        d.circle(x, 95, 22, fill=STEEL, stroke=INK, sw=4)
    d.rect(60, 150, 24, 44, fill=STEEL_DARK, stroke=INK, sw=4)
    d.rect(436, 150, 24, 44, fill=STEEL_DARK, stroke=INK, sw=4)


def box(d):
    d.rect(6, 20, 98, 74, r=8, fill="#e0a878", stroke=INK, sw=OL)
    d.path("M6 20L24 6L86 6L104 20Z", fill=light("#e0a878", 0.25), stroke=INK, sw=OL)
    d.rect(44, 20, 22, 74, fill="#f2dfae", stroke=INK, sw=3)


def tv(on):
    def draw(d):
        d.rect(6, 10, 160, 126, r=16, fill="#4a3f66", stroke=INK, sw=OL)
        d.rect(18, 22, 136, 100, r=10, fill=SCREEN if on is None else on, stroke=INK, sw=4)
        if on is None:
            d.line(30, 40, 80, 40, stroke="#ffffff", sw=3, opacity=0.12)
            d.circle(150, 128, 5, fill=RED)
        else:
            d.circle(60, 60, 16, fill="#ffffff", opacity=0.6)
            d.path("M26 112L64 78L92 100L116 84L146 112Z", fill=dark(on, 0.3), opacity=0.8)
            d.circle(150, 128, 5, fill=GREEN)
    return draw


def cabinet(content):
    def draw(d):
        # 424 wide; closed 197 tall, open 297 / 291 (the doors swing up).
        h = 197 if content is None else 291
        d.rect(8, h - 150, 408, 140, r=18, fill=d.lin([(0, "#c98b5e"), (100, dark("#c98b5e", 0.2))]), stroke=INK, sw=OL)
        if content is None:
            d.line(212, h - 146, 212, h - 14, stroke=INK, sw=5)
            d.circle(192, h - 80, 9, fill=YELLOW, stroke=INK, sw=3)
            d.circle(232, h - 80, 9, fill=YELLOW, stroke=INK, sw=3)
            d.rect(30, 14, 364, 20, r=8, fill=dark("#c98b5e", 0.3), stroke=INK, sw=4)
        else:
            d.rect(28, h - 136, 368, 112, r=10, fill="#3a3350", stroke=INK, sw=4)
            d.rect(20, 6, 180, h - 160, r=12, fill=light("#c98b5e", 0.2), stroke=INK, sw=OL)
            d.rect(224, 6, 180, h - 160, r=12, fill=light("#c98b5e", 0.2), stroke=INK, sw=OL)
            if content == "bear":
                cx, cy = 212, h - 70
                d.circle(cx - 34, cy - 44, 16, fill="#b07a52", stroke=INK, sw=4)
                d.circle(cx + 34, cy - 44, 16, fill="#b07a52", stroke=INK, sw=4)
                d.circle(cx, cy - 14, 42, fill="#b07a52", stroke=INK, sw=OL)
                d.ellipse(cx, cy, 18, 13, fill="#f2dfae", stroke=INK, sw=3)
                d.circle(cx - 16, cy - 26, 5, fill=INK)
                d.circle(cx + 16, cy - 26, 5, fill=INK)
    return draw


def shelf(d):
    d.rect(6, 10, 288, 40, r=10, fill=dark("#c98b5e", 0.3), stroke=INK, sw=OL)
    d.rect(6, 6, 288, 32, r=10, fill=d.lin([(0, "#e0a878"), (100, "#c98b5e")]), stroke=INK, sw=OL)


def big_box(d):
    d.rect(6, 6, 688, 548, r=20, fill=d.lin([(0, "#e0a878"), (100, dark("#e0a878", 0.15))]), stroke=INK, sw=OL)
    d.rect(300, 6, 100, 548, fill="#f2dfae", opacity=0.35)


def lid(open_):
    def draw(d):
        if open_:
            d.path("M330 190L20 20L60 6L336 160Z", fill=light("#e0a878", 0.15), stroke=INK, sw=OL)
            d.path("M330 190L10 90L20 20Z", fill="#e0a878", stroke=INK, sw=OL)
        else:
            d.rect(6, 6, 332, 108, r=8, fill=d.lin([(0, light("#e0a878", 0.2)), (100, "#e0a878")]), stroke=INK, sw=OL)
    return draw


def tape_line(d):
    d.rect(6, 0, 78, 130, fill="#c9b27a", stroke=INK, sw=4, opacity=0.9)


def tape(d):
    d.circle(120, 120, 110, fill="#c9b27a", stroke=INK, sw=OL)
    d.circle(120, 120, 56, fill=CREAM, stroke=INK, sw=OL)
    d.path("M200 190L236 236L180 236Z", fill="#c9b27a", stroke=INK, sw=4)


def vending(d):
    d.rect(6, 6, 388, 428, r=26, fill=d.lin([(0, light(RED, 0.2)), (100, RED)]), stroke=INK, sw=OL)
    d.rect(36, 40, 300, 250, r=12, fill=light(BLUE, 0.6), stroke=INK, sw=4)
    d.rect(36, 330, 300, 70, r=12, fill=SCREEN, stroke=INK, sw=4)


def bottle(col):
    def draw(d):
        d.path("M22 6L38 6L38 24Q54 34 54 52L54 92Q54 96 50 96L10 96Q6 96 6 92L6 52Q6 34 22 24Z", fill=col, stroke=INK, sw=4)
        d.rect(6, 54, 48, 22, fill=WHITE, opacity=0.8)
    return draw


def card_reader(d):
    d.rect(6, 6, 188, 388, r=24, fill=d.lin([(0, STEEL), (100, STEEL_DARK)]), stroke=INK, sw=OL)
    d.rect(84, 40, 32, 260, r=16, fill=SCREEN, stroke=INK, sw=4)
    d.rect(24, 314, 152, 64, r=10, fill=SCREEN, stroke=INK, sw=4)


def card(d):
    d.rect(6, 6, 138, 98, r=14, fill=d.lin([(0, light(PURPLE, 0.3)), (100, PURPLE)]), stroke=INK, sw=OL)
    d.rect(6, 26, 138, 18, fill=INK, opacity=0.8)
    d.rect(18, 62, 40, 26, r=4, fill=YELLOW, stroke=INK, sw=3)


ITEMS = {
    "tasks/ui/panel": (256, 256, panel),
    "tasks/ui/leave": (128, 128, leave),
    "tasks/ui/hand": (128, 128, hand),
    "tasks/ui/piano_bed": (960, 344, piano_bed),
    "tasks/ui/piano_key": (100, 290, piano_key(False)),
    "tasks/ui/piano_key_on": (100, 290, piano_key(True)),
    "tasks/ui/memo_board": (256, 256, board(PURPLE)),
    "tasks/ui/memo_fail": (256, 256, board_shade),
    "tasks/ui/memo_key": (128, 128, memo_key(False)),
    "tasks/ui/memo_key_on": (128, 128, memo_key(True)),
    "tasks/ui/lamp": (128, 128, lamp),
    "tasks/ui/reflex_pad": (128, 128, reflex_pad),
    "tasks/ui/reflex_light": (128, 128, reflex_light),
    "tasks/ui/camera_board": (256, 256, board(STEEL_DARK)),
    "tasks/ui/camera_key": (128, 108, camera_key(False)),
    "tasks/ui/camera_key_on": (128, 108, camera_key(True)),
    "tasks/ui/router": (360, 360, router),
    "tasks/ui/signal_bar": (48, 128, signal_bar),
    "tasks/ui/power_led": (64, 64, power_led),
    "tasks/ui/bar_back": (356, 44, bar_back),
    "tasks/ui/bar_fill": (520, 26, bar_fill),
    "tasks/ui/power_on": (200, 200, power_btn(True)),
    "tasks/ui/power_off": (200, 200, power_btn(False)),
    "tasks/ui/turntable": (560, 380, turntable),
    "tasks/ui/disc": (300, 300, disc),
    "tasks/ui/tone_arm": (60, 240, tone_arm),
    "tasks/ui/lever": (120, 150, lever),
    "tasks/ui/monitor": (760, 360, monitor),
    "tasks/ui/folder": (150, 130, folder),
    "tasks/ui/cloud": (170, 130, cloud),
    "tasks/ui/file": (70, 84, file_icon),
    "tasks/ui/dispenser": (240, 380, dispenser),
    "tasks/ui/jug": (170, 160, jug),
    "tasks/ui/jug_water": (150, 130, jug_water),
    "tasks/ui/thermostat": (560, 420, thermostat),
    "tasks/ui/arrow_up": (128, 128, arrow(True)),
    "tasks/ui/arrow_down": (128, 128, arrow(False)),
    "tasks/ui/monitor_board": (760, 500, monitor_board),
    "tasks/ui/slider_lining": (60, 479, slider_lining),
    "tasks/ui/slider_mark": (150, 40, slider_mark),
    "tasks/ui/slider_fill": (36, 200, slider_fill),
    "tasks/ui/slider_knob": (128, 64, slider_knob),
    "tasks/ui/lever_slot": (60, 340, lever_slot),
    "tasks/ui/lever_knob": (120, 120, lever_knob),
    "tasks/ui/switch_light": (90, 60, switch_light),
    "tasks/ui/bin": (320, 380, bin_),
    "tasks/ui/leaf0": (70, 70, leaf("#7bd36a")),
    "tasks/ui/leaf1": (70, 70, leaf("#ff9a3d")),
    "tasks/ui/leaf2": (70, 70, leaf("#ffc94a")),
    "tasks/ui/conveyor": (520, 200, conveyor),
    "tasks/ui/box": (110, 100, box),
    "tasks/ui/tv_off": (172, 150, tv(None)),
    "tasks/ui/tv_on0": (172, 150, tv("#5ab0ff")),
    "tasks/ui/tv_on1": (172, 150, tv("#7bd36a")),
    "tasks/ui/tv_on2": (172, 150, tv("#ff8fc1")),
    "tasks/ui/tv_on3": (172, 150, tv("#ffc94a")),
    "tasks/ui/cabinet_closed": (424, 197, cabinet(None)),
    "tasks/ui/cabinet_empty": (424, 291, cabinet("empty")),
    "tasks/ui/cabinet_bear": (424, 297, cabinet("bear")),
    "tasks/ui/shelf": (300, 56, shelf),
    "tasks/ui/big_box": (700, 560, big_box),
    "tasks/ui/lid_open": (340, 200, lid(True)),
    "tasks/ui/lid_closed": (344, 120, lid(False)),
    "tasks/ui/tape_line": (90, 130, tape_line),
    "tasks/ui/tape": (240, 240, tape),
    "tasks/ui/vending": (400, 440, vending),
    "tasks/ui/bottle0": (60, 100, bottle(GREEN)),
    "tasks/ui/bottle1": (60, 100, bottle(BLUE)),
    "tasks/ui/bottle2": (60, 100, bottle(YELLOW)),
    "tasks/ui/card_reader": (200, 400, card_reader),
    "tasks/ui/card": (150, 110, card),
}


def hand_skeleton():
    """The tutorial hand of the hold tasks: it comes in, presses and holds, and lifts off."""
    def key(t, **v):
        k = {"time": t}
        k.update(v)
        return k
    return {
        "skeleton": {"name": "task_hand", "height": 1.0, "defaultMix": 0},
        "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 0, "y": 0.5}],
        "slots": [{"name": "hand", "bone": "hand", "attachment": "hand"}],
        "skins": [{"name": "default", "attachments": {"hand": {"hand": {
            "art": "tasks/ui/hand", "width": 1.0, "height": 1.0, "pivotX": 0.5, "pivotY": 0.5}}}}],
        "animations": {
            "hand_on": {"duration": 0.3, "bones": {"hand": {
                "translate": [key(0, x=0.25, y=-0.25, curve="easeOut"), key(0.3, x=0, y=0)],
                "scale": [key(0, x=0.6, y=0.6, curve="easeOut"), key(0.3, x=1, y=1)]}},
                "slots": {"hand": {"color": [key(0, color="ffffff00", curve="easeOut"), key(0.3, color="ffffffff")]}}},
            "hand_loop": {"duration": 0.5, "bones": {"hand": {
                "scale": [key(0, x=0.9, y=0.9, curve="easeInOut"), key(0.25, x=0.86, y=0.86, curve="easeInOut"),
                          key(0.5, x=0.9, y=0.9)],
                "translate": [key(0, x=0, y=-0.06)]}}},
            "hand_off": {"duration": 0.3, "bones": {"hand": {
                "translate": [key(0, x=0, y=-0.06, curve="easeIn"), key(0.3, x=0.25, y=-0.2)],
                "scale": [key(0, x=0.9, y=0.9), key(0.3, x=0.7, y=0.7)]}},
                "slots": {"hand": {"color": [key(0, color="ffffffff", curve="easeIn"), key(0.3, color="ffffff00")]}}},
        },
    }


def generate(w):
    for name, (ww, hh, fn) in ITEMS.items():
        d = Doc(ww, hh, prefix="t")
        fn(d)
        w.write(name, d)
    skeleton = os.path.join(os.path.dirname(w.root), "skeletons", "task_hand.json")
    with open(skeleton, "w", encoding="utf-8") as fh:
        fh.write(json.dumps(hand_skeleton(), indent=1) + "\n")
    w.written.append("../skeletons/task_hand.json")
