"""Pictures named by the content tables (docs/art-names.md): skin portraits,
night cards, mini-task spots with their done looks, boosters and collectables."""

from .svg import Doc, INK, INK_SOFT, WHITE, CREAM, mix, light, dark, n, star_pts, gear_path, rr_path
from . import survivor, skins_table

OL = 5


# ---------------------------------------------------------------- portraits
def portrait(sk, bot):
    def bg(d):
        col = sk["main"] if not bot else sk["second"]
        d.circle(128, 128, 122, fill=d.rad([(0, light(col, 0.55)), (100, light(col, 0.15))], cy="35%"), stroke=INK,
                 sw=8)
    d = survivor.bust(sk, 256, bg=bg)
    d.circle(128, 128, 122, stroke=INK, sw=8)
    return d


# ---------------------------------------------------------------- night cards
W, H = 512, 288


def sky(d, top, bottom, moon=(420, 60), moon_col="#fff3c4", r=30):
    d.rect(0, 0, W, H, fill=d.lin([(0, top), (100, bottom)]))
    d.circle(moon[0], moon[1], r * 2.2, fill=d.rad([(0, moon_col, 0.35), (100, moon_col, 0)]))
    d.circle(moon[0], moon[1], r, fill=moon_col)
    for (x, y) in ((40, 30), (120, 60), (200, 24), (300, 50), (350, 20), (480, 120), (70, 110)):
        d.circle(x, y, 2, fill=WHITE, opacity=0.7)


def title_band(d):
    d.rect(0, 220, W, 68, fill=d.lin([(0, "#140f22", 0), (100, "#140f22", 0.75)]))


def night_1(d):  # empty house, torch beam in the hallway
    sky(d, "#1d2145", "#3a3a6e")
    d.rect(0, 120, W, 168, fill="#4a4470")
    d.rect(0, 200, W, 88, fill="#5b5080")
    for x in (40, 180, 320):
        d.rect(x, 130, 70, 70, r=6, fill="#2f2a4f", stroke=INK, sw=3)
    d.path("M420 170L40 210L40 250L420 190Z", fill="#fff3a0", opacity=0.35)
    d.rect(420, 164, 40, 28, r=6, fill="#ffc94a", stroke=INK, sw=3)


def night_2(d):  # office with blinking screens
    sky(d, "#18223f", "#2c3a5e", moon=(90, 50))
    d.rect(0, 110, W, 178, fill="#3f4a6e")
    for i, x in enumerate(range(30, 500, 100)):
        d.rect(x, 150, 80, 46, r=4, fill="#5e5a7c", stroke=INK, sw=3)
        d.rect(x + 14, 118, 52, 34, r=4, fill="#2b2340", stroke=INK, sw=3)
        d.rect(x + 18, 122, 44, 26, r=2, fill="#7ff3ff" if i % 2 == 0 else "#7bd36a", opacity=0.8)
    d.circle(256, 210, 26, fill="#ffc94a", opacity=0.35)
    d.circle(256, 210, 14, stroke="#ffc94a", sw=4)


def night_3(d):  # train depot with three machines
    sky(d, "#1f1a3a", "#45385e")
    d.rect(0, 170, W, 118, fill="#5a5070")
    d.rect(0, 190, W, 10, fill="#c9d3e0")
    d.rect(0, 214, W, 10, fill="#c9d3e0")
    for x in (60, 210, 360):
        d.rect(x, 110, 90, 70, r=12, fill="#7bb8c9", stroke=INK, sw=4)
        d.rect(x + 14, 122, 40, 28, r=4, fill="#2f3a4f")
        d.path(gear_path(x + 72, 136, 12, 8, 8, hole=3), fill="#e6b84a", stroke=INK, sw=2, fill_rule="evenodd")
        d.circle(x + 70, 96, 10, fill="#e8eef5", opacity=0.6)


def night_4(d):  # school corridor, lockers, exit sign
    d.rect(0, 0, W, H, fill=d.lin([(0, "#24324a"), (100, "#3a4a60")]))
    d.poly([(0, 0), (512, 0), (330, 110), (182, 110)], fill="#2a3850")
    d.poly([(0, 288), (512, 288), (330, 170), (182, 170)], fill="#6a7a6a")
    d.poly([(0, 0), (182, 110), (182, 170), (0, 288)], fill="#4f7aa8")
    d.poly([(512, 0), (330, 110), (330, 170), (512, 288)], fill="#4f7aa8")
    for x in (30, 80, 130):
        d.line(x, x * 0.6, x, 288 - x * 0.7, stroke="#2b2340", sw=3)
        d.line(512 - x, x * 0.6, 512 - x, 288 - x * 0.7, stroke="#2b2340", sw=3)
    d.rect(182, 110, 148, 60, fill="#1b1630")
    d.rect(226, 84, 60, 20, r=4, fill="#5fbf5a", stroke=INK, sw=3)
    d.rect(226, 84, 60, 20, r=4, fill="#7bd36a", opacity=0.5)


def night_5(d):  # rainy scrapyard, broken lamp
    sky(d, "#1c2236", "#38405a", moon=(100, 50), r=22)
    for (x, w, h, col) in ((20, 120, 80, "#7a6a5a"), (130, 140, 110, "#8a6a5a"), (300, 100, 70, "#6a7a8a"),
                           (380, 130, 95, "#7a6a6a")):
        d.path("M%s 288L%s %sL%s %sL%s 288Z" % (n(x), n(x + 20), n(288 - h), n(x + w - 20), n(288 - h - 20),
                                                   n(x + w)), fill=col, stroke=INK, sw=3)
    d.rect(420, 60, 8, 160, fill="#55506a")
    d.path("M424 60Q450 50 460 70", stroke="#55506a", sw=8)
    d.circle(460, 76, 8, fill="#fff3a0", opacity=0.7)
    for i in range(26):
        x = (i * 53) % 512
        y = (i * 37) % 220
        d.line(x, y, x - 6, y + 18, stroke="#9fc4e8", sw=2, opacity=0.6)


def night_6(d):  # hospital ward, curtained beds
    d.rect(0, 0, W, H, fill=d.lin([(0, "#1f3440"), (100, "#2f4a56")]))
    d.rect(0, 160, W, 128, fill="#4f6e6e")
    for x in (30, 190, 350):
        d.rect(x, 140, 130, 50, r=10, fill="#e8f6f3", stroke=INK, sw=3)
        d.rect(x + 10, 130, 40, 20, r=8, fill=WHITE, stroke=INK, sw=3)
        for k in range(5):
            d.path("M%s 40Q%s 90 %s 130" % (n(x + 96 + k * 8), n(x + 92 + k * 8), n(x + 96 + k * 8)),
                   stroke="#a5d6e8", sw=8, opacity=0.8)
    d.circle(450, 40, 18, fill="#fff3c4", opacity=0.8)


def night_7(d):  # toy factory, frozen gears
    sky(d, "#2a1f3f", "#4a3a5e", moon=(256, 50))
    for (x, y, r, t) in ((90, 150, 70, 12), (220, 200, 50, 10), (400, 140, 80, 14), (330, 240, 40, 8)):
        d.path(gear_path(x, y, r, r * 0.78, t, hole=r * 0.25), fill="#c98a5a" if t % 4 else "#e6b84a", stroke=INK,
               sw=4, fill_rule="evenodd")
    d.rect(0, 250, W, 38, fill="#3a3350")


def night_8(d):  # air ducts lit by one grate
    d.rect(0, 0, W, H, fill="#2a2f45")
    for i in range(5):
        s = 1 - i * 0.17
        w, h = W * s, H * s
        d.rect((W - w) / 2, (H - h) / 2, w, h, r=12, fill=mix("#5a6a80", "#1a1630", i * 0.2), stroke=INK, sw=3)
    d.rect(206, 100, 100, 70, r=6, fill="#fff3a0", opacity=0.7)
    for x in range(214, 300, 14):
        d.line(x, 100, x, 170, stroke="#55506a", sw=5)


def night_9(d):  # foggy harbour, one lantern
    sky(d, "#1c2a40", "#3a4e66", moon=(80, 60), r=20)
    d.rect(0, 180, W, 108, fill="#2f4a66")
    d.rect(200, 150, 312, 30, fill="#8a6a5a", stroke=INK, sw=3)
    for x in (220, 300, 380, 460):
        d.rect(x, 180, 10, 60, fill="#6a4a3a")
    d.circle(300, 110, 40, fill="#ffc94a", opacity=0.3)
    d.line(300, 150, 300, 120, stroke="#55506a", sw=5)
    d.rect(290, 100, 20, 24, r=4, fill="#ffc94a", stroke=INK, sw=3)
    for y in (170, 200, 230):
        d.rect(0, y, W, 16, r=8, fill=WHITE, opacity=0.12)


def night_10(d):  # rooftop under a red moon
    sky(d, "#2a1030", "#5a2040", moon=(256, 110), moon_col="#ff6b6b", r=56)
    for i, x in enumerate(range(0, W, 44)):
        h = 60 + (i * 37) % 70
        d.rect(x, 220 - h, 40, h + 70, fill="#2b2340")
        for k in range(2):
            d.rect(x + 8 + k * 16, 240 - h, 8, 8, fill="#ffc94a", opacity=0.5 if (i + k) % 3 else 0)
    d.rect(0, 230, W, 58, fill="#4a3a5a", stroke=INK, sw=3)


NIGHTS = [night_1, night_2, night_3, night_4, night_5, night_6, night_7, night_8, night_9, night_10]


def night_card(i):
    d = Doc(W, H)
    NIGHTS[i](d)
    title_band(d)
    d.rect(4, 4, W - 8, H - 8, stroke=INK, sw=8, join="miter")
    return d


# ---------------------------------------------------------------- mini-tasks
def grey(c):
    r, g, b = int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)
    v = int(0.3 * r + 0.59 * g + 0.11 * b)
    return mix("#%02x%02x%02x" % (v, v, v), "#b8b3c7", 0.35)


def done_tick(d):
    d.circle(100, 100, 22, fill="#6bd66b", stroke=INK, sw=4)
    d.path("M89 100L97 108L112 92", stroke=WHITE, sw=6)


def t_none(k, d):
    d.circle(64, 64, 40, stroke=k("#c9c4d8"), sw=4, opacity=0.4)


def t_wiring(k, d):
    d.rect(22, 14, 84, 100, r=10, fill=k("#9fb0c4"), stroke=INK, sw=OL)
    d.rect(32, 24, 64, 80, r=6, fill=k("#55506a"))
    for i, c in enumerate(("#ff6b5b", "#5aa9f0", "#ffc94a", "#7bd36a")):
        y = 36 + i * 18
        d.path("M32 %sQ58 %s 70 %s" % (y, y + (12 if i % 2 else -10), y + 8), stroke=k(c), sw=6)
        d.rect(88, y - 5, 8, 10, r=2, fill=k(c))


def t_monitor_tree(k, d):
    d.rect(12, 16, 104, 76, r=10, fill=k("#55506a"), stroke=INK, sw=OL)
    d.rect(20, 24, 88, 60, r=4, fill=k("#2f3a4f"))
    for i, h in enumerate((30, 18, 40, 24)):
        d.rect(30 + i * 20, 76 - h, 12, h, r=3, fill=k(("#7bd36a", "#ffc94a", "#5fe0f5", "#ff8fc1")[i]))
    d.rect(52, 92, 24, 14, fill=k("#55506a"), stroke=INK, sw=3)
    d.rect(36, 104, 56, 10, r=4, fill=k("#6e6888"), stroke=INK, sw=3)


def t_reboot_wifi(k, d):
    d.rect(14, 62, 100, 44, r=12, fill=k("#f4f1ea"), stroke=INK, sw=OL)
    d.line(36, 62, 30, 26, stroke=INK, sw=6)
    d.line(92, 62, 98, 26, stroke=INK, sw=6)
    for i in range(3):
        d.circle(32 + i * 12, 84, 4, fill=k(("#7bd36a", "#ffc94a", "#ff6b5b")[i]))
    d.circle(92, 84, 11, fill=k("#ff6b5b"), stroke=INK, sw=3)
    d.path("M92 77V85M86 80A8 8 0 1 0 98 80", stroke=WHITE, sw=3)
    d.path("M46 40Q64 26 82 40M54 48Q64 40 74 48", stroke=k("#5aa9f0"), sw=5)


def t_change_temperature(k, d):
    d.rect(16, 12, 96, 104, r=20, fill=k("#f4f1ea"), stroke=INK, sw=OL)
    d.circle(64, 64, 36, fill=d.lin([(0, k("#5aa9f0")), (100, k("#ff6b5b"))], x2="100%", y2="0%"), stroke=INK, sw=4)
    d.circle(64, 64, 24, fill=k("#fff1d6"), stroke=INK, sw=3)
    d.line(64, 64, 78, 48, stroke=INK, sw=5)


def t_empty_garbage(k, d):
    d.rect(20, 10, 88, 108, r=10, fill=k("#7bb88a"), stroke=INK, sw=OL)
    d.rect(30, 20, 68, 40, r=6, fill=k("#3a4a40"))
    for (x, y, c) in ((44, 46, "#e0a040"), (62, 40, "#c9702a"), (78, 48, "#e0c040"), (54, 54, "#a0c040")):
        d.ellipse(x, y, 9, 5, fill=k(c), stroke=INK, sw=2)
    d.rect(40, 76, 48, 10, r=4, fill=k("#55506a"))
    d.rect(54, 90, 20, 18, r=4, fill=k("#ff9a3d"), stroke=INK, sw=3)


def t_replace_water_jug(k, d):
    d.rect(30, 8, 68, 40, r=18, fill=k("#cfe9ff"), stroke=INK, sw=OL, opacity=0.9)
    block_c = k("#e8eef5")
    d.rect(26, 46, 76, 74, r=10, fill=block_c, stroke=INK, sw=OL)
    d.rect(38, 66, 12, 10, r=3, fill=k("#4da6ff"))
    d.rect(78, 66, 12, 10, r=3, fill=k("#ff6b5b"))
    d.rect(38, 92, 52, 8, r=3, fill=k("#9fb0c4"))


def t_washing_machine(k, d):
    d.rect(16, 10, 96, 108, r=12, fill=k("#f4f1ea"), stroke=INK, sw=OL)
    d.rect(24, 18, 80, 16, r=4, fill=k("#c9d3e0"))
    d.circle(88, 26, 5, fill=k("#7bd36a"))
    d.circle(64, 74, 32, fill=k("#9fb0c4"), stroke=INK, sw=OL)
    d.circle(64, 74, 22, fill=k("#5aa9f0"))
    d.path("M46 80Q56 70 64 80T82 80", stroke=WHITE, sw=4)


def t_upload_file(k, d):
    d.rect(20, 20, 88, 62, r=8, fill=k("#55506a"), stroke=INK, sw=OL)
    d.rect(28, 28, 72, 46, r=4, fill=k("#cfe9ff"))
    d.path("M8 92H120L110 106H18Z", fill=k("#9fb0c4"), stroke=INK, sw=OL)
    d.path("M64 68V38M52 50L64 38L76 50", stroke=k("#4da6ff"), sw=7)


def t_conveyor_belt(k, d):
    d.rect(6, 64, 116, 30, r=15, fill=k("#55506a"), stroke=INK, sw=OL)
    for x in (22, 46, 70, 94):
        d.circle(x, 79, 8, fill=k("#9fb0c4"), stroke=INK, sw=2)
    d.rect(28, 36, 30, 26, r=4, fill=k("#d9a05f"), stroke=INK, sw=3)
    d.line(104, 62, 112, 22, stroke=INK, sw=6)
    d.circle(112, 20, 9, fill=k("#ff6b5b"), stroke=INK, sw=3)
    d.rect(40, 94, 8, 22, fill=k("#6e6888"))
    d.rect(82, 94, 8, 22, fill=k("#6e6888"))


def t_beverage(k, d):
    d.rect(22, 6, 84, 116, r=10, fill=k("#ff6b5b"), stroke=INK, sw=OL)
    d.rect(30, 16, 46, 74, r=4, fill=k("#cfe9ff"), stroke=INK, sw=3)
    for j in range(3):
        for i in range(3):
            d.rect(34 + i * 14, 22 + j * 22, 10, 16, r=3, fill=k(("#ffc94a", "#7bd36a", "#5aa9f0")[(i + j) % 3]))
    d.rect(84, 30, 14, 30, r=3, fill=k("#2f3a4f"))
    d.rect(84, 40, 14, 6, fill=k("#ffc94a"))
    d.rect(32, 98, 44, 12, r=3, fill=INK)


def t_camera(k, d):
    d.path("M18 30L86 18L96 48L28 60Z", fill=k("#f4f1ea"), stroke=INK, sw=OL)
    d.circle(86, 36, 9, fill=k("#2f3a4f"), stroke=INK, sw=3)
    d.circle(86, 36, 3, fill=k("#ff5a4a"))
    d.rect(36, 72, 56, 48, r=8, fill=k("#55506a"), stroke=INK, sw=OL)
    for j in range(3):
        for i in range(3):
            d.rect(42 + i * 16, 78 + j * 13, 12, 9, r=2, fill=k("#c9d3e0"))


def keys_panel(k, d, lit):
    d.rect(12, 12, 104, 104, r=14, fill=k("#55506a"), stroke=INK, sw=OL)
    for j in range(3):
        for i in range(3):
            on = (i, j) in lit
            d.rect(22 + i * 30, 22 + j * 30, 24, 24, r=5, fill=k("#ffe066" if on else "#8f87a8"), stroke=INK, sw=3)


def t_memory_button(k, d):
    keys_panel(k, d, {(0, 0), (2, 1), (1, 2)})


def t_memory2_button(k, d):
    keys_panel(k, d, {(1, 1)})
    d.circle(64, 64, 22, stroke=k("#ffe066"), sw=3, opacity=0.7)


def t_piano_memory(k, d):
    d.rect(6, 34, 116, 70, r=10, fill=k("#2b2340"), stroke=INK, sw=OL)
    for i in range(7):
        d.rect(12 + i * 15, 42, 14, 56, r=3, fill=k("#fffaf0" if i != 3 else "#ffe066"), stroke=INK, sw=2)
    for i in (0, 1, 3, 4, 5):
        d.rect(22 + i * 15, 42, 9, 32, r=2, fill=INK)


def t_camera_tivi(k, d):
    d.rect(6, 16, 116, 96, r=10, fill=k("#55506a"), stroke=INK, sw=OL)
    for j in range(2):
        for i in range(4):
            d.rect(12 + i * 27, 24 + j * 42, 23, 36, r=4,
                   fill=k(("#7ff3ff", "#7bd36a", "#5aa9f0", "#c9d3e0")[(i + j) % 4]), stroke=INK, sw=2)


def t_charcoal_disc(k, d):
    d.rect(8, 20, 112, 92, r=10, fill=k("#c98f5a"), stroke=INK, sw=OL)
    d.circle(56, 66, 36, fill=k("#2b2340"), stroke=INK, sw=3)
    d.circle(56, 66, 24, stroke=k("#55506a"), sw=2)
    d.circle(56, 66, 10, fill=k("#ff6b5b"))
    d.line(104, 30, 86, 78, stroke=k("#c9d3e0"), sw=5)
    d.circle(104, 30, 7, fill=k("#9fb0c4"), stroke=INK, sw=2)


def t_find_bear(k, d):
    for i in range(3):
        x = 8 + i * 38
        d.rect(x, 20, 36, 90, r=5, fill=k("#9fb0c4"), stroke=INK, sw=4)
        for y in (30, 38):
            d.rect(x + 6, y, 24, 3, fill=k("#6e7a90"))
        d.rect(x + 26, 60, 4, 12, r=2, fill=INK_SOFT)
    d.circle(64, 14, 9, fill=k("#c98f5a"), stroke=INK, sw=3)
    d.circle(57, 7, 4, fill=k("#c98f5a"), stroke=INK, sw=2)
    d.circle(71, 7, 4, fill=k("#c98f5a"), stroke=INK, sw=2)


def t_put_box(k, d):
    d.rect(72, 12, 8, 104, fill=k("#6e7a90"))
    d.rect(72, 40, 50, 6, fill=k("#ff9a3d"), stroke=INK, sw=2)
    d.rect(72, 80, 50, 6, fill=k("#ff9a3d"), stroke=INK, sw=2)
    d.rect(86, 54, 28, 26, r=3, fill=k("#d9a05f"), stroke=INK, sw=3)
    d.rect(10, 74, 40, 40, r=4, fill=k("#d9a05f"), stroke=INK, sw=OL)
    d.rect(20, 40, 32, 34, r=4, fill=k("#e6b070"), stroke=INK, sw=OL)
    d.line(30, 74, 30, 114, stroke=k("#f2dfae"), sw=4)


def t_close_box(k, d):
    d.path("M18 52H90V114H18Z", fill=k("#d9a05f"), stroke=INK, sw=OL)
    d.path("M18 52L4 34L40 30L54 52Z", fill=k("#e6b070"), stroke=INK, sw=4)
    d.path("M90 52L104 34L68 30L54 52Z", fill=k("#c98f5a"), stroke=INK, sw=4)
    d.circle(106, 96, 16, fill=k("#c9a0d9"), stroke=INK, sw=4)
    d.circle(106, 96, 7, fill=k("#fff1d6"), stroke=INK, sw=2)


TASKS = {
    "wiring": t_wiring, "monitor_tree": t_monitor_tree, "reboot_wifi": t_reboot_wifi,
    "change_temperature": t_change_temperature, "empty_garbage": t_empty_garbage,
    "replace_water_jug": t_replace_water_jug, "washing_machine": t_washing_machine, "upload_file": t_upload_file,
    "conveyor_belt": t_conveyor_belt, "beverage": t_beverage, "camera": t_camera, "memory_button": t_memory_button,
    "memory2_button": t_memory2_button, "piano_memory": t_piano_memory, "camera_tivi": t_camera_tivi,
    "charcoal_disc": t_charcoal_disc, "find_bear": t_find_bear, "put_box": t_put_box, "close_box": t_close_box,
}


def task_pic(fn, done):
    d = Doc(128, 128)
    fn(grey if done else (lambda c: c), d)
    if done:
        done_tick(d)
    return d


# ---------------------------------------------------------------- boosters
def s_boost_speed(d):
    for y in (44, 60, 76):
        d.line(8, y, 36, y, stroke="#7ff3ff", sw=6)
    d.path("M40 40Q44 24 60 28L74 58Q100 62 116 74Q122 90 110 94H44Q36 70 40 40Z", fill="#ff6b5b", stroke=INK, sw=OL)
    d.path("M44 94H112V104H44Z", fill=WHITE, stroke=INK, sw=4)
    d.path("M60 48L70 46M64 58L76 56", stroke=WHITE, sw=4)


def s_show_map(d):
    d.rect(10, 40, 108, 48, r=22, fill="#55506a", stroke=INK, sw=OL)
    for x in (38, 90):
        d.circle(x, 64, 20, fill="#7bd36a", stroke=INK, sw=4)
        d.circle(x, 64, 28, fill=d.rad([(0, "#7bd36a", 0.6), (100, "#7bd36a", 0)]))
        d.circle(x - 6, 58, 5, fill=WHITE, opacity=0.8)


def s_more_time(d):
    d.rect(24, 8, 64, 12, r=5, fill="#c98f5a", stroke=INK, sw=4)
    d.rect(24, 108, 64, 12, r=5, fill="#c98f5a", stroke=INK, sw=4)
    d.path("M32 20H80Q80 50 60 64Q80 78 80 108H32Q32 78 52 64Q32 50 32 20Z", fill="#cfe9ff", stroke=INK, sw=OL)
    d.path("M40 32H72Q70 48 56 58Q42 48 40 32Z", fill="#ffc94a")
    d.path("M38 104Q56 84 74 104Z", fill="#ffc94a")
    d.circle(100, 96, 22, fill="#6bd66b", stroke=INK, sw=4)
    d.path("M100 84V108M88 96H112", stroke=WHITE, sw=7)


def s_shield(d):
    d.path("M64 8L112 24Q112 90 64 120Q16 90 16 24Z", fill=d.lin([(0, "#7ab8ff"), (100, "#4a7ad4")]), stroke=INK, sw=OL)
    d.path("M64 20L100 32Q98 82 64 106Z", fill=WHITE, opacity=0.2)
    d.poly(star_pts(64, 60, 26, 11), fill="#ffe066", stroke=INK, sw=3)


SKILLS = {"boost_speed": s_boost_speed, "show_map": s_show_map, "more_time": s_more_time, "shield": s_shield}


# ---------------------------------------------------------------- collectables
def c_teddy(d):
    for (x, y) in ((40, 30), (88, 30)):
        d.circle(x, y, 14, fill="#c98f5a", stroke=INK, sw=OL)
    d.ellipse(64, 92, 34, 30, fill="#c98f5a", stroke=INK, sw=OL)
    d.circle(64, 50, 30, fill="#d9a06a", stroke=INK, sw=OL)
    d.ellipse(64, 60, 12, 9, fill="#f2d2a8")
    d.circle(52, 46, 4, fill=INK)
    d.circle(76, 46, 4, fill=INK)
    d.circle(64, 56, 4, fill=INK)
    d.path("M56 104H72", stroke="#ff6b5b", sw=6)


def c_robot(d):
    d.rect(34, 54, 60, 56, r=10, fill="#9fb0c4", stroke=INK, sw=OL)
    d.rect(38, 14, 52, 40, r=10, fill="#c9d3e0", stroke=INK, sw=OL)
    d.circle(54, 34, 6, fill="#5fe0f5", stroke=INK, sw=2)
    d.circle(74, 34, 6, fill="#5fe0f5", stroke=INK, sw=2)
    d.line(64, 14, 64, 4, stroke=INK, sw=4)
    d.circle(64, 4, 4, fill="#ff6b5b")
    d.rect(48, 68, 32, 14, r=3, fill="#ffc94a")
    d.path("M94 80H110V66", stroke=INK, sw=5)


def c_top(d):
    d.path("M64 116L24 66Q30 34 64 30Q98 34 104 66Z", fill="#ff6b5b", stroke=INK, sw=OL)
    d.path("M30 66Q64 78 98 66", stroke="#ffc94a", sw=8)
    d.rect(58, 8, 12, 24, r=4, fill="#c98f5a", stroke=INK, sw=4)


def c_rocket(d):
    d.path("M64 6Q92 30 88 86H40Q36 30 64 6Z", fill="#f4f1ea", stroke=INK, sw=OL)
    d.circle(64, 48, 11, fill="#5aa9f0", stroke=INK, sw=3)
    d.path("M40 70L20 100L44 92ZM88 70L108 100L84 92Z", fill="#ff6b5b", stroke=INK, sw=4)
    d.path("M50 88L64 120L78 88Z", fill="#ffc94a", stroke=INK, sw=3)


def c_duck(d):
    d.path("M16 76Q20 110 64 112Q108 110 112 76Q90 84 72 72Z", fill="#ffd23f", stroke=INK, sw=OL)
    d.circle(52, 46, 26, fill="#ffd23f", stroke=INK, sw=OL)
    d.path("M24 48L6 54L24 60Z", fill="#ff9a3d", stroke=INK, sw=3)
    d.circle(48, 40, 4, fill=INK)


def c_blocks(d):
    for (x, y, c) in ((14, 70, "#ff6b5b"), (66, 70, "#5aa9f0"), (40, 22, "#7bd36a")):
        d.rect(x, y, 48, 48, r=6, fill=c, stroke=INK, sw=OL)
        d.rect(x + 10, y + 10, 28, 28, r=4, stroke=WHITE, sw=4, opacity=0.7)


def c_cookie(d):
    d.circle(64, 64, 50, fill="#d9a05f", stroke=INK, sw=OL)
    for (x, y) in ((44, 44), (78, 40), (60, 66), (88, 74), (42, 84), (68, 94)):
        d.ellipse(x, y, 7, 5, fill="#6b4a3a")


def c_milk(d):
    d.path("M32 40L44 14H84L96 40V118H32Z", fill="#f4f1ea", stroke=INK, sw=OL)
    d.path("M32 40H96", stroke=INK, sw=4)
    d.rect(32, 60, 64, 34, fill="#5aa9f0")
    d.circle(64, 77, 10, fill="#f4f1ea")


def c_cupcake(d):
    d.path("M28 66H100L90 118H38Z", fill="#ff8fc1", stroke=INK, sw=OL)
    d.path("M24 66Q20 30 64 26Q108 30 104 66Z", fill="#fff1d6", stroke=INK, sw=OL)
    d.circle(64, 20, 9, fill="#ff4d5e", stroke=INK, sw=3)
    for (x, y, c) in ((44, 48, "#5aa9f0"), (80, 46, "#7bd36a"), (62, 56, "#ffc94a")):
        d.rect(x, y, 8, 4, r=2, fill=c)


def c_donut(d):
    d.circle(64, 64, 52, fill="#d9a05f", stroke=INK, sw=OL)
    d.path("M64 20Q104 20 108 60Q104 76 96 70Q92 90 76 84Q64 104 50 88Q30 96 28 76Q16 66 22 52Q30 20 64 20Z",
           fill="#ff8fc1")
    d.circle(64, 64, 16, fill="#2a2438", stroke=INK, sw=OL)
    for (x, y, c, a) in ((44, 40, "#5aa9f0", 20), (80, 38, "#ffc94a", -30), (88, 60, "#7bd36a", 60),
                         (40, 66, "#fffaf0", -10)):
        d.open_group("rotate(%d %d %d)" % (a, x, y))
        d.rect(x - 6, y - 2, 12, 4, r=2, fill=c)
        d.close_group()


def c_jar(d):
    d.rect(38, 12, 52, 14, r=4, fill="#ff6b5b", stroke=INK, sw=4)
    d.rect(28, 24, 72, 92, r=16, fill="#cfe9ff", stroke=INK, sw=OL, opacity=0.9)
    for (x, y, c) in ((46, 60, "#ff8fc1"), (70, 56, "#ffc94a"), (56, 82, "#7bd36a"), (80, 86, "#9b7be8"),
                      (44, 98, "#5aa9f0"), (68, 102, "#ff6b5b")):
        d.circle(x, y, 10, fill=c, stroke=INK, sw=2)


def c_sandwich(d):
    d.path("M10 74L64 30L118 74Z", fill="#f2d2a8", stroke=INK, sw=OL)
    d.path("M14 78L64 62L114 78L110 86H18Z", fill="#7bd36a", stroke=INK, sw=3)
    d.path("M16 86H112V92Q64 100 16 92Z", fill="#ff6b5b", stroke=INK, sw=3)
    d.path("M12 94H116L110 108H18Z", fill="#f2d2a8", stroke=INK, sw=OL)


def c_lantern(d):
    d.path("M46 22Q64 4 82 22", stroke=INK, sw=5)
    d.circle(64, 66, 50, fill=d.rad([(0, "#ffc94a", 0.5), (100, "#ffc94a", 0)]))
    d.rect(40, 22, 48, 12, r=4, fill="#55506a", stroke=INK, sw=4)
    d.rect(40, 34, 48, 66, r=14, fill="#fff3a0", stroke=INK, sw=OL)
    d.path("M64 50Q72 64 64 78Q56 64 64 50Z", fill="#ff9a3d")
    d.rect(36, 100, 56, 14, r=4, fill="#55506a", stroke=INK, sw=4)


def c_compass(d):
    d.circle(64, 66, 50, fill="#e6b84a", stroke=INK, sw=OL)
    d.circle(64, 66, 38, fill="#fff1d6", stroke=INK, sw=3)
    d.poly([(64, 32), (74, 66), (64, 100), (54, 66)], fill="#ff6b5b", stroke=INK, sw=3)
    d.poly([(64, 66), (74, 66), (64, 100), (54, 66)], fill="#9fb0c4")
    d.circle(64, 12, 8, stroke=INK, sw=4)


def c_flashlight(d):
    d.path("M70 40L120 20V108L70 88Z", fill="#fff3a0", opacity=0.45)
    d.rect(10, 50, 52, 28, r=8, fill="#5aa9f0", stroke=INK, sw=OL)
    d.path("M60 42H76V86H60Z", fill="#9fb0c4", stroke=INK, sw=OL)
    d.rect(22, 58, 14, 12, r=3, fill="#ffc94a")


def c_rope(d):
    for r in (48, 36, 24):
        d.circle(64, 64, r, stroke="#c98f5a", sw=12)
        d.circle(64, 64, r, stroke=INK, sw=2, opacity=0.4)
    d.path("M100 96Q112 108 118 120", stroke="#c98f5a", sw=10)


def c_map(d):
    d.path("M10 26L44 14L84 26L118 14V102L84 114L44 102L10 114Z", fill="#f2dfae", stroke=INK, sw=OL)
    d.path("M44 14V102M84 26V114", stroke=INK, sw=3, opacity=0.5)
    d.path("M22 84Q40 56 62 70T104 40", stroke="#ff6b5b", sw=4)
    d.path("M96 34L108 46M108 34L96 46", stroke="#ff4d5e", sw=5)


def c_marshmallow(d):
    d.line(20, 116, 90, 30, stroke="#8f6a45", sw=8)
    d.open_group("rotate(-50 86 36)")
    d.rect(70, 18, 34, 40, r=12, fill="#fffaf0", stroke=INK, sw=OL)
    d.rect(70, 18, 34, 14, r=7, fill="#e0a060", opacity=0.8)
    d.close_group()


def c_gold_coin(d):
    d.circle(64, 64, 52, fill="#ffc93c", stroke=INK, sw=OL)
    d.circle(64, 64, 38, stroke="#e0a020", sw=5)
    d.poly(star_pts(64, 64, 22, 9), fill="#e0a020")
    d.ellipse(44, 36, 12, 6, fill=WHITE, opacity=0.55)


def c_ruby(d):
    d.poly([(64, 118), (10, 50), (36, 16), (92, 16), (118, 50)], fill="#ff4d5e", stroke=INK, sw=OL)
    d.poly([(36, 16), (48, 50), (64, 16)], fill="#ff8fa3")
    d.poly([(84, 50), (118, 50), (64, 118)], fill="#c2334a")
    d.path("M10 50H118M48 50L64 118L84 50", stroke=INK, sw=3)


def c_watch(d):
    d.line(64, 4, 64, 18, stroke="#e6b84a", sw=6)
    d.circle(64, 70, 48, fill="#e6b84a", stroke=INK, sw=OL)
    d.circle(64, 70, 36, fill="#fff1d6", stroke=INK, sw=3)
    d.line(64, 70, 64, 44, stroke=INK, sw=5)
    d.line(64, 70, 84, 80, stroke=INK, sw=5)
    d.rect(56, 14, 16, 10, r=3, fill="#e6b84a", stroke=INK, sw=3)


def c_crown(d):
    d.path("M14 100L8 30L40 60L64 18L88 60L120 30L114 100Z", fill="#ffcf3f", stroke=INK, sw=OL)
    d.rect(14, 96, 100, 16, r=4, fill="#e0a92a", stroke=INK, sw=4)
    for (x, c) in ((40, "#5fe0f5"), (64, "#ff4d5e"), (88, "#7bd36a")):
        d.circle(x, 80, 7, fill=c, stroke=INK, sw=2)


def c_key(d):
    d.circle(36, 64, 26, stroke=INK, sw=18)
    d.circle(36, 64, 26, stroke="#e6b84a", sw=10)
    d.path("M62 64H118M100 64V84M112 64V80", stroke=INK, sw=16)
    d.path("M62 64H118M100 64V84M112 64V80", stroke="#e6b84a", sw=8)


def c_pearls(d):
    import math
    for i in range(13):
        a = math.radians(200 - i * 18.3)
        x = 64 + 46 * math.cos(a)
        y = 50 - 46 * math.sin(a) * 0.9 + 20
        d.circle(x, y, 9, fill="#fff6ee", stroke=INK, sw=2.5)
    d.circle(64, 112, 12, fill="#ff8fc1", stroke=INK, sw=3)


COLLECTABLES = [
    [c_teddy, c_robot, c_top, c_rocket, c_duck, c_blocks],
    [c_cookie, c_milk, c_cupcake, c_donut, c_jar, c_sandwich],
    [c_lantern, c_compass, c_flashlight, c_rope, c_map, c_marshmallow],
    [c_gold_coin, c_ruby, c_watch, c_crown, c_key, c_pearls],
]


def win_toy_chest(d):
    d.rect(40, 120, 176, 100, r=12, fill="#c98f5a", stroke=INK, sw=OL)
    d.path("M36 120Q128 60 220 120Z", fill="#d9a06a", stroke=INK, sw=OL)
    d.rect(116, 140, 24, 24, r=4, fill="#ffc94a", stroke=INK, sw=3)


def win_picnic(d):
    d.path("M16 200L60 120H196L240 200Z", fill="#ff6b5b", stroke=INK, sw=OL)
    for x in (80, 128, 176):
        d.line(x - 20, 200, x - 4, 120, stroke=WHITE, sw=6, opacity=0.7)
    d.line(40, 160, 216, 160, stroke=WHITE, sw=6, opacity=0.7)


def win_campfire(d):
    d.circle(128, 150, 100, fill=d.rad([(0, "#ffc94a", 0.6), (100, "#ffc94a", 0)]))
    d.path("M128 40Q170 100 160 160Q140 190 128 190Q116 190 96 160Q86 100 128 40Z", fill="#ff9a3d", stroke=INK, sw=OL)
    d.path("M128 96Q150 130 144 166Q128 180 112 166Q106 130 128 96Z", fill="#ffe066")
    d.path("M60 206L196 176M60 176L196 206", stroke="#8f6a45", sw=18)


def win_treasure(d):
    d.circle(128, 110, 90, fill=d.rad([(0, "#ffe066", 0.6), (100, "#ffe066", 0)]))
    d.rect(40, 130, 176, 90, r=12, fill="#c98f5a", stroke=INK, sw=OL)
    d.path("M40 130L60 60H196L216 130Z", fill="#8f6a45", stroke=INK, sw=OL)
    for (x, y) in ((80, 124), (108, 116), (136, 120), (164, 112), (96, 104), (150, 100)):
        d.circle(x, y, 14, fill="#ffc93c", stroke=INK, sw=3)
    d.rect(116, 150, 24, 26, r=4, fill="#ffc94a", stroke=INK, sw=3)


WINS = [win_toy_chest, win_picnic, win_campfire, win_treasure]


def win_picture(k):
    """The start point's victory picture: the set's pieces around its big prize."""
    d = Doc(256, 256)
    d.circle(128, 128, 124, fill=d.rad([(0, "#fff3c4", 0.9), (100, "#fff3c4", 0)]))
    for i in range(12):
        d.open_group("rotate(%d 128 128)" % (i * 30))
        d.path("M122 10L134 10L130 40L126 40Z", fill="#ffe066", opacity=0.7)
        d.close_group()
    WINS[k](d)
    for i, fn in enumerate(COLLECTABLES[k][:3]):
        d.open_group("translate(%d %d) scale(0.42)" % ((24 + i * 76), 8 + (i % 2) * 10))
        fn(d)
        d.close_group()
    return d


def generate(w):
    for i, sk in enumerate(skins_table.PLAYER):
        w.write("portraits/skin_%d" % i, portrait(sk, False))
    for i, sk in enumerate(skins_table.BOTS):
        w.write("portraits/bot_%d" % i, portrait(sk, True))
    for i in range(10):
        w.write("nights/night_%d" % (i + 1), night_card(i))
    w.write("tasks/none", task_pic(t_none, False))
    for name, fn in TASKS.items():
        w.write("tasks/" + name, task_pic(fn, False))
        w.write("tasks/%s_done" % name, task_pic(fn, True))
    for name, fn in SKILLS.items():
        d = Doc(128, 128)
        fn(d)
        w.write("skills/" + name, d)
    for k, pieces in enumerate(COLLECTABLES):
        for i, fn in enumerate(pieces):
            d = Doc(128, 128)
            fn(d)
            w.write("collectables/set%d_piece%d" % (k, i), d)
        w.write("collectables/set%d_win" % k, win_picture(k))
