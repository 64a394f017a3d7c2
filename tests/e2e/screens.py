#!/usr/bin/env python3
"""Headless screenshots are the same byte for byte run after run, at tablet and large sizes: the
booster shop (the biggest popup of a match) and the match screen under it, each rendered by two runs
and compared; and at the three screen shapes the game is laid out for (16:9, 19.5:9, 4:3), the home
screen from a plain start and the victory popup."""
import os
import subprocess
import sys
import tempfile
from harness import check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
SCRIPT = """wait 1
click btnChoosePipkin
wait 1.2
screenshot shop
click Popup/ShopBoosterPopup/closeButton
wait 1.5
screenshot match
quit
"""


def shoot(size, folder):
    os.makedirs(folder, exist_ok=True)
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    script = os.path.join(folder, "run.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    cmd = [BINARY, "--headless", "--window", size, "--data-dir", data, "--scene", "GamePlayMenu", "--night", "1",
           "--seed", "5", "--script", script, "--screenshot-dir", folder, "--log-level", "error"]
    subprocess.run(cmd, check=True, timeout=600)
    shots = {}
    for name in ("shop", "match"):
        with open(os.path.join(folder, name + ".png"), "rb") as f:
            shots[name] = f.read()
    return shots


HOME = """wait 5.5
click btnAcceptGDPR
wait 2
key Escape down
wait 0.1
key Escape up
wait 1
screenshot home
quit
"""
VICTORY = """wait 1
click btnChoosePipkin
wait 0.6
click Popup/ShopBoosterPopup/closeButton
wait 1
key F11 down
wait 0.1
key F11 up
wait 5
screenshot victory
quit
"""


def shoot_shapes(size, folder):
    shots = {}
    for name, script_text, extra in (("home", HOME, []),
                                     ("victory", VICTORY, ["--scene", "GamePlayMenu", "--night", "1", "--cheats"])):
        data = os.path.join(folder, name + "-data")
        os.makedirs(data, exist_ok=True)
        script = os.path.join(folder, name + ".script")
        with open(script, "w", encoding="utf-8") as f:
            f.write(script_text)
        cmd = [BINARY, "--headless", "--window", size, "--data-dir", data, "--seed", "5", "--ads", "grant",
               "--script", script, "--screenshot-dir", folder, "--log-level", "error", *extra]
        subprocess.run(cmd, check=True, timeout=600)
        with open(os.path.join(folder, name + ".png"), "rb") as f:
            shots[name] = f.read()
    return shots


def main():
    with tempfile.TemporaryDirectory() as d:
        for size in ("2732x2048", "3840x2160"):
            a = shoot(size, os.path.join(d, size, "a"))
            b = shoot(size, os.path.join(d, size, "b"))
            for name in a:
                check(a[name] == b[name], f"{size}: the {name} screenshot is the same in two runs")
        for size in ("1920x1080", "2340x1080", "1440x1080"):
            a = shoot_shapes(size, os.path.join(d, size, "a"))
            b = shoot_shapes(size, os.path.join(d, size, "b"))
            for name in a:
                check(a[name] == b[name], f"{size}: the {name} screenshot is the same in two runs")


if __name__ == "__main__":
    main()
