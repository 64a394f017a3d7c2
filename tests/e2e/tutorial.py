#!/usr/bin/env python3
"""The first play of each of the first three nights, from a plain start on a fresh data folder: the
night's card opens its tutorial scene, a script follows the hints to the end through the player's
controls (stick, hand and mission buttons, the mini-task), and the real match loads; the second tap
on the card goes straight to the match.

Where things stand is read from the dump of a short probe run of the tutorial scene; each script
then walks to a point just short of the goal and nudges the stick the rest of the way, because the
tutorial takes the stick away the moment the player gets there.

    python3 tests/e2e/tutorial.py [BINARY] [--screenshots DIR] [--window WxH]
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_interop import MAIN, write_set  # noqa: E402
from harness import ENV, check, fail  # noqa: E402

ARGS = sys.argv[1:]
BINARY = ARGS[0] if ARGS and not ARGS[0].startswith("--") else "./build/debug/nightgrab"
SHOTS = ARGS[ARGS.index("--screenshots") + 1] if "--screenshots" in ARGS else None
WINDOW = ARGS[ARGS.index("--window") + 1] if "--window" in ARGS else "1280x720"
DEVICE = "tutorial-device"
# A first launch: the splash (3 s + 2 s) asks for consent, whose answer goes home; home then opens
# the first-profile popup by itself, which the back key closes.
FIRST_LAUNCH = ["wait 4", "click btnAcceptGDPR", "wait 2", "expect scene HomeScene"]
HOME_WAIT = 8  # a later launch: splash, then the curtain
CLOSE_POPUPS = ["wait 3", "key Escape down", "wait 0.1", "key Escape up", "wait 3", "key Escape down", "wait 0.1",
                "key Escape up", "wait 1", "expect ui.Popup.length 0"]
LOAD = ["wait 2.5", "expect ui.Menu [\"MainUI/TutorialPlayMenu\"]"]  # the curtain and the scene load
NUDGE = 0.6  # seconds of stick towards the goal


def run(folder, lines, *extra, name="run"):
    script = os.path.join(folder, name + ".script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    dump = os.path.join(folder, name + ".json")
    cmd = [BINARY, "--headless", "--data-dir", folder, "--device-id", DEVICE, "--script", script, "--dump", dump,
           "--log-level", "error", "--window", WINDOW, "--max-seconds", "150", *extra]
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        cmd += ["--screenshot-dir", SHOTS]
    done = subprocess.run(cmd, timeout=300, capture_output=True, text=True, env=ENV)
    if done.returncode != 0:
        print(done.stdout[-3000:], done.stderr[-3000:])
        fail("%s: the script failed (exit %d)" % (name, done.returncode))
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def probe(scene, night):
    """Where the tutorial's objects stand, from a run of the scene itself."""
    with tempfile.TemporaryDirectory() as d:
        return run(d, ["wait 0.5", "quit"], "--scene", scene, "--night", str(night), name="probe")["tutorial"]


def at(o):
    return o["x"], o["y"]


def approach(goal, side, reach):
    """Walks to `reach` + 0.8 units short of goal from the side (a unit vector from the goal),
    then pushes the stick towards the goal until the tutorial takes it away."""
    gx, gy = goal
    sx, sy = side
    d = reach + 0.8
    return ["walk %.2f %.2f" % (gx + sx * d, gy + sy * d), "stick %.2f %.2f" % (-sx, -sy), "wait %.2f" % NUDGE,
            "stick release", "wait 0.3"]


def shot(name):
    return ["screenshot tutorial_%s_%s" % (WINDOW, name)] if SHOTS else []


def first_play(card, records, lines, night_name):
    """A fresh folder (with `records` saved first, if any): home, the card, the tutorial to its end,
    the match; then the same card again goes straight to the match."""
    with tempfile.TemporaryDirectory() as d:
        if records:
            write_set(d, MAIN, {"GameDataSave": records}, DEVICE)
        home = [*FIRST_LAUNCH, *CLOSE_POPUPS, "click %s" % card, *LOAD]
        dump = run(d, home + lines + ["wait 6", "expect scene GamePlayMenu", *shot(night_name.replace(" ", "") + "_match"), "quit"],
                   name="first")
        check(dump["scene"] == "GamePlayMenu" and "match" in dump and "tutorial" not in dump,
              "%s: the tutorial ends in the real match" % night_name)
        night = dump["progress"]["ListNightGamePlayData"]
        check(any(n.get("FirstPlayNights") for n in night), "%s: the first play is recorded" % night_name)
        dump = run(d, ["wait %d" % HOME_WAIT, "expect scene HomeScene", *CLOSE_POPUPS, "click %s" % card, "wait 3",
                       "quit"], name="second")
        check(dump["scene"] == "GamePlayMenu" and "match" in dump, "%s: the second tap goes straight to the match"
              % night_name)


def night1():
    t = probe("TutorialScene", 1)
    key, start = at(t["keyLevel"]), at(t["targetKeyLevel"])
    check(t["hud"]["listSlotItemIngame"] == [] and t["hud"]["stick"] is False,
          "night 1: the tutorial starts with the stick hidden")
    lines = ["wait 9.5", "expect tutorial.step GoToTarget", "expect tutorial.hud.stick true",
             "expect tutorial.hud.listSlotItemIngame.length 6", "expect tutorial.hud.listSlotItemIngame.4.done true",
             "expect tutorial.hud.listSlotItemIngame.5.done false", *shot("n1_goal"),
             *approach(key, (-1, 0), 4.0),
             "expect tutorial.step PressButton", "expect tutorial.hud.highlighted attackHandButton",
             "expect tutorial.hud.stick false", *shot("n1_highlight"),
             # Anywhere but the highlighted button does nothing: the settings button is under the overlay.
             "tap 56 52", "wait 0.5", "expect ui.Popup.length 0", "expect tutorial.hud.overlay true",
             "click attackHandButton", "wait 1.5", "expect tutorial.player.currentBox 1",
             "expect tutorial.step CarryHome", "expect tutorial.hud.overlay false", "expect tutorial.hud.stick true",
             *approach(start, (0, -1), 1.8), "wait 1.5",
             "expect tutorial.hud.listSlotItemIngame.5.done true", "expect tutorial.step Complete",
             "expect tutorial.hud.complete true", *shot("n1_complete")]
    first_play("cardNight1", None, lines, "night 1")


def night2():
    t = probe("TutorialScene", 2)
    spot = at(t["missionIngameControl"])
    check(t["missionIngameName"] == "ReplaceWaterJug", "night 2: the tutorial's mini-task is the water jug")
    lines = ["wait 7.5", "expect tutorial.step GoToTarget", "expect tutorial.hud.listSlotItemIngame.length 1",
             *approach(spot, (0, -1), 1.2),
             "expect tutorial.step PressButton", "expect tutorial.hud.highlighted missionButton",
             "expect tutorial.activeMission ReplaceWaterJug", *shot("n2_highlight"),
             "click missionButton", "wait 1.5", "expect ui.Popup [\"MiniTask/ReplaceWaterJug\"]",
             "expect tutorial.step SolveTask", *shot("n2_task"),
             "click replaceBtn", "wait 4.9", "expect tutorial.hud.listSlotItemIngame.0.done true",
             "expect tutorial.step Complete", "expect ui.Popup.length 0", *shot("n2_complete")]
    # The second night opens once the first is won; here it is simply open, never played.
    records = {"ListNightGamePlayData": [{"modeGameType": 1, "NightUnlocked": True}]}
    first_play("cardNight2", records, lines, "night 2")


def night3():
    t = probe("TutorialMode3Scene", 3)
    machine, gate, exit_y = at(t["machineController"]), at(t["gateTrans"]), t["exitY"]
    lines = ["wait 7.5", "expect tutorial.step GoToTarget", "expect tutorial.hud.machineCounter \"TOUCH:\\n0/2\"",
             # By keyboard this time: the arrow keys walk the last stretch, Space presses the hand.
             "walk %.2f %.2f" % (machine[0] - 6.8, machine[1]), "key Right down", "wait %.2f" % NUDGE,
             "key Right up", "wait 0.3",
             "expect tutorial.step TouchMachine", "expect tutorial.hud.highlighted attackHandButton",
             *shot("n3_highlight"),
             # Held still: the keys do not walk while the stick is away.
             "key Left down", "wait 0.5", "key Left up", "expect tutorial.hud.stick false",
             "key Space down", "wait 0.1", "key Space up", "wait 1.2", "expect tutorial.currentValueMachine 1",
             "expect tutorial.hud.highlighted \"\"", "expect tutorial.hud.stick true",
             "expect tutorial.hud.machineCounter \"TOUCH:\\n1/2\"",
             "click attackHandButton", "wait 1.2", "expect tutorial.currentValueMachine 2",
             "expect tutorial.groundBoundObject.active false", "wait 3.5", "expect tutorial.step GoToGate",
             *shot("n3_gate"),
             *approach(gate, (0, 1), 5.0),
             "expect tutorial.step OpenGate", "expect tutorial.lineTutorialObj.active false",
             "click attackHandButton", "wait 0.8", "expect tutorial.lineTutorialObj.active true",
             "expect tutorial.indexTutorial3 2", *shot("n3_line"),
             "walk %.2f %.2f" % (gate[0], exit_y - 0.4), "wait 1.5", "expect tutorial.step Complete",
             *shot("n3_complete")]
    records = {"ListNightGamePlayData": [{"modeGameType": 2, "NightUnlocked": True}]}
    first_play("cardNight3", records, lines, "night 3")


def main():
    night1()
    night2()
    night3()


if __name__ == "__main__":
    main()
