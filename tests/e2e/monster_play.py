#!/usr/bin/env python3
"""The monster side on the real binary: a night per monster kind played by the monster autoplay
(through the stick and the hand button) ends with its result, catches bots and says which side it
played; and a scripted player steers a monster with the keyboard and the stick and swings its hand."""
import json
import os
import subprocess
import sys
import tempfile
from harness import ENV, check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"


def run(args, script=None):
    folder = tempfile.mkdtemp(prefix="monsterplay")
    cmd = [BINARY, "--headless", "--scene", "GamePlayMenu", "--data-dir", os.path.join(folder, "data"),
           "--dump", os.path.join(folder, "end.json"), "--log-level", "error"] + args
    if script:
        path = os.path.join(folder, "run.script")
        with open(path, "w") as f:
            f.write(script.replace("DIR", folder))
        cmd += ["--script", path]
    r = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=300)
    check(r.returncode == 0, "the run ends cleanly: " + " ".join(args) + (r.stderr[-300:] if r.returncode else ""))
    return folder


# The choose screen draws the monster: seeds are tried until each kind has played a night.
played = set()
for seed in range(1, 25):
    if len(played) == 3:
        break
    folder = run(["--night", "3", "--seed", str(seed), "--autoplay", "monster", "--max-seconds", "120"])
    with open(os.path.join(folder, "end.json")) as f:
        d = json.load(f)
    m = d["match"]
    kind = m["typeCharacter"]
    if kind in played:
        continue
    played.add(kind)
    check(d.get("autoplay") == "monster", kind + ": the dump says the monster side is autoplayed")
    popups = d["ui"]["Popup"]
    check("Popup/WinPopup" in popups or "Popup/LosePopup" in popups, kind + ": the night has its result " + str(popups))
    check(m["currentKillEnemy"] >= 1, kind + ": caught %d bots" % m["currentKillEnemy"])
    check(m["isWin"] == (m["currentKillEnemy"] >= 5), kind + ": the fifth catch and only it wins")
check(played == {"GrabboMonster", "StiltaMonster", "ClankoMonster"}, "every monster kind played: " + str(sorted(played)))

SCRIPT = """wait 0.5
click btnChooseGrabboMonster
wait 0.5
click closeButton
wait 1
dump DIR/d0.json
key Left down
wait 1
key Left up
stick 0 -1
wait 1
stick release
dump DIR/d1.json
click attackHandBtn
wait 0.1
dump DIR/d2.json
quit
"""
folder = run(["--night", "1", "--seed", "5"], SCRIPT)
dumps = []
for i in range(3):
    with open(os.path.join(folder, "d%d.json" % i)) as f:
        dumps.append(json.load(f)["listMonster"][0])
check(dumps[1]["x"] < dumps[0]["x"] - 2 and dumps[1]["y"] < dumps[0]["y"] - 2,
      "the keyboard and the stick steer the monster (%.1f, %.1f) -> (%.1f, %.1f)" %
      (dumps[0]["x"], dumps[0]["y"], dumps[1]["x"], dumps[1]["y"]))
check(dumps[2]["isAttack"] and dumps[2]["targetAction"] == -1, "the hand button swings into the void")
print("monster play: all passed")
