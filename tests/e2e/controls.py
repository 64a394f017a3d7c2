#!/usr/bin/env python3
"""The match's controls played through the real binary: a wide swipe and release in each stick mode,
a floating stick starting under the thumb, 80 hand taps with the stick held at full push (two
thumbs), and the back key closing the booster shop and the result popups by their close roads (and
doing nothing while a road is not shown yet), and the settings popup's stick rows."""
import json
import os
import subprocess
import sys
import tempfile
from harness import check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
INTO_MATCH = """wait 1
click btnChoosePipkin
wait 1
click Popup/ShopBoosterPopup/closeButton
wait 1.5
"""
STICK_HOME = (190, 540)  # script coordinates at 1280 x 720
HAND = (1130, 570)


def run(script, *extra):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "run.script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script.replace("DIR", d))
        cmd = [BINARY, "--headless", "--data-dir", d, "--scene", "GamePlayMenu", "--night", "1", "--seed", "3",
               "--script", path, "--log-level", "error", *extra]
        r = subprocess.run(cmd, timeout=300, capture_output=True, text=True)
        dumps = {}
        for name in sorted(os.listdir(d)):
            if name.endswith(".json"):
                with open(os.path.join(d, name), encoding="utf-8") as f:
                    dumps[name[:-5]] = json.load(f)
        return r, dumps


def main():
    x, y = STICK_HOME
    hx, hy = HAND
    swipe = INTO_MATCH + f"""touch 0 down {x} {y}
touch 0 move {x + 40} {y}
touch 0 move 400 500
touch 0 move 700 450
touch 0 move 1000 500
touch 0 move {hx} {hy}
dump DIR/swiped.json
touch 0 up {hx} {hy}
wait 0.2
dump DIR/released.json
touch 1 down 420 560
dump DIR/pressed.json
touch 1 up 420 560
quit
"""
    for mode in ("fixed", "follow", "floating"):
        r, d = run(swipe, "--stick", mode)
        check(r.returncode == 0, f"{mode}: swipe script runs ({r.stderr.strip()[-200:]})")
        swiped, released, pressed = (d[k]["controls"] for k in ("swiped", "released", "pressed"))
        stick = released["joystick"]
        check(d["released"]["progress"]["StickMode"] == mode and stick["mode"] == mode, f"{mode}: saved and used")
        check(swiped["joystick"]["held"] and swiped["joystick"]["input"][0] > 0.99, f"{mode}: the swipe pushes right")
        check(swiped["joystick"]["x"] + 120 <= 640, f"{mode}: the stick stays in the left half")
        check(released["presses"]["attackHandBtn"] == 0, f"{mode}: the stick's finger presses no button")
        check(stick["atHome"] and not stick["held"] and stick["input"] == [0, 0], f"{mode}: home after release")
        check(stick["shown"] == (mode != "floating"), f"{mode}: shown after release only when not floating")
        p = pressed["joystick"]
        if mode == "floating":
            check(p["held"] and p["shown"] and (p["x"], p["y"]) == (420, 560), "floating: starts under the thumb")
        else:
            check(not p["held"] and p["atHome"], f"{mode}: a press beside the stick does nothing")

    taps = INTO_MATCH + "stick 1 0\n" + f"tap {hx} {hy}\nwait 0.05\n" * 80 + "dump DIR/taps.json\nstick release\nquit\n"
    for mode in ("fixed", "follow", "floating"):
        r, d = run(taps, "--stick", mode)
        c = d["taps"]["controls"]
        check(r.returncode == 0 and c["presses"]["attackHandBtn"] == 80 and c["joystick"]["input"][0] > 0.99,
              f"{mode}: 80 of 80 hand taps register with the stick at full push")

    back = """wait 1
click btnChoosePipkin
wait 1
expect ui.Popup ["Popup/ShopBoosterPopup"]
key Escape down
wait 0.05
key Escape up
wait 1.5
dump DIR/back.json
quit
"""
    r, d = run(back)
    check(r.returncode == 0 and d["back"]["ui"]["Popup"] == [], "Escape closes the booster shop")
    check(d["back"]["currentTimeCountdown"] is not None and d["back"]["currentTimeCountdown"] < 45,
          "closing the shop with the back key starts the match")

    # The result popups: the back key presses each one's close road once it shows, never before.
    esc = "key Escape down\nwait 0.05\nkey Escape up\nwait 0.2\n"
    win = INTO_MATCH + "key F11 down\nwait 0.1\nkey F11 up\nwait 5\n" + esc + "dump DIR/early.json\nwait 3\n" + esc + \
        "wait 9\ndump DIR/home.json\nquit\n"
    r, d = run(win, "--cheats", "--ads", "grant")
    check(r.returncode == 0 and d["early"]["ui"]["Popup"] == ["Popup/WinPopup"],
          "victory: the back key waits for \"No, thanks\" to show")
    check(d["home"]["scene"] == "HomeScene" and d["home"]["progress"]["Coin"] == 150,
          "victory: then it takes the plain reward and goes home")

    lose = INTO_MATCH + "key F12 down\nwait 0.1\nkey F12 up\nwait 2.2\n" + esc + "dump DIR/offer.json\nwait 2\n" + \
        esc + "wait 0.8\ndump DIR/lose.json\nwait 3\n" + esc + "wait 5\ndump DIR/home.json\nquit\n"
    r, d = run(lose, "--cheats", "--ads", "grant")
    check(r.returncode == 0 and d["offer"]["ui"]["Popup"] == ["Popup/RevivePopup"],
          "revive: the back key waits for \"No, thanks\" to show")
    check(d["lose"]["ui"]["Popup"] == ["Popup/LosePopup"], "revive: then it declines into the defeat popup")
    check(d["home"]["scene"] == "HomeScene", "defeat: the back key continues home")

    more = INTO_MATCH + "key F12 down\nwait 0.1\nkey F12 up\nwait 2.2\nclick btnRevive\nwait 47\n" + esc + \
        "dump DIR/offer.json\nwait 3.2\n" + esc + "wait 2\ndump DIR/lose.json\nquit\n"
    r, d = run(more, "--cheats", "--ads", "grant")
    check(r.returncode == 0 and d["offer"]["ui"]["Popup"] == ["Popup/MoreTimePopup"],
          "more time: the back key waits for the close button to show")
    check(d["lose"]["ui"]["Popup"] == ["Popup/LosePopup"] and d["lose"]["currentTimeCountdown"] <= 0,
          "more time: then it declines the extra time")

    # The pause menu's stick rows: saved at once, and the stick takes them as soon as it is let go.
    rows = INTO_MATCH + """click settingButton
wait 0.8
click stickFloatingButton
click stickSizeUp
click stickDeadZoneUp
click resumeButton
wait 0.8
dump DIR/rows.json
quit
"""
    r, d = run(rows)
    j, p = d["rows"]["controls"]["joystick"], d["rows"]["progress"]
    check(r.returncode == 0 and p["StickMode"] == "floating" and abs(p["StickSize"] - 1.25) < 1e-4
          and abs(p["StickDeadZone"] - 0.15) < 1e-4, "the settings' stick rows save mode, size and dead zone")
    check(j["mode"] == "floating" and abs(j["size"] - 1.25) < 1e-4 and abs(j["deadZone"] - 0.15) < 1e-4,
          "the match's stick follows the rows")


if __name__ == "__main__":
    main()
