#!/usr/bin/env python3
"""The match's controls played through the real binary: a wide swipe and release in each stick mode,
a floating stick starting under the thumb, 80 hand taps with the stick held at full push (two
thumbs), and the back key closing the booster shop."""
import json
import os
import subprocess
import sys
import tempfile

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


def check(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)
    print("ok:", what)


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


if __name__ == "__main__":
    main()
