#!/usr/bin/env python3
"""Mini-tasks played through the UI on the second night, against the real binary.

For each kind: the kind is dealt (--deal) to the spot nearest the start point, the survivor walks
there, opens the popup with the mission button and solves it from the dump's puzzle state; the spot
is then completed and counted once. A wrong move does not complete it, the X and the back key keep
the spot open (and the puzzle as it was; a timed step cut off by leaving can still be finished),
Space and F9 complete nothing, and a lost night removes the popup with no completion. With
--screenshots DIR each popup is shot as it opens and after its wrong move, at 1920x1080 and
1440x1080.

Runs are deterministic for a seed, so a step that needs what the game dealt (a flashing pattern, a
temperature) replays the run so far and reads it from the dump. The monster hunts meanwhile: a seed
on which the player is caught before the check is skipped for the next one.

    python3 tests/e2e/mini_tasks.py [BINARY] [--screenshots DIR] [--only KIND ...]
"""
import json
import os
import subprocess
import sys
import tempfile
from harness import ENV, check

ARGS = [a for a in sys.argv[1:]]
BINARY = ARGS[0] if ARGS and not ARGS[0].startswith("--") else "./build/debug/nightgrab"
SHOTS = ARGS[ARGS.index("--screenshots") + 1] if "--screenshots" in ARGS else None
ONLY = None
if "--only" in ARGS:
    ONLY = []
    for a in ARGS[ARGS.index("--only") + 1:]:
        if a.startswith("--"):
            break
        ONLY.append(a)
SEEDS = list(range(1, 13))

START = ["wait 0.5", "click btnChoosePipkin", "wait 0.3", "click closeButton", "wait 0.3"]


class Caught(Exception):
    """The night was lost (the monster caught the player) before the check."""


def run(kind, seed, lines, window="1280x720", shots=None, extra=()):
    """Runs a script; returns the dumps it wrote, by name."""
    with tempfile.TemporaryDirectory() as d:
        script = []
        for line in lines:
            script.append("dump %s/%s.json" % (d, line[5:]) if line.startswith("DUMP:") else line)
        path = os.path.join(d, "run.script")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        cmd = [BINARY, "--headless", "--scene", "GamePlayMenu", "--night", "2", "--deal", kind, "--seed", str(seed),
               "--data-dir", d, "--script", path, "--log-level", "error", "--window", window, "--max-seconds", "120"]
        if shots:
            cmd += ["--screenshot-dir", shots]
        cmd += list(extra)
        r = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=300)
        dumps = {}
        for name in os.listdir(d):
            if name.endswith(".json") and name != "dump.json":
                with open(os.path.join(d, name), encoding="utf-8") as f:
                    dumps[name[:-5]] = json.load(f)
        if r.returncode != 0:
            lost = any(v.get("match", {}).get("isLose") for v in dumps.values())
            if lost:
                raise Caught()
            raise AssertionError("%s seed %d: the run failed (%d): %s" % (kind, seed, r.returncode, r.stderr.strip()[-600:]))
        return dumps


def spot_of(kind, dump):
    for i, m in enumerate(dump["listMissionIngame"]):
        if m["missionIngameName"] == kind:
            return i, m
    raise AssertionError("%s was not dealt: %s" % (kind, [m["missionIngameName"] for m in dump["listMissionIngame"]]))


def opening(kind, seed):
    """The lines that walk to the kind's spot and open its popup."""
    probe = run(kind, seed, START + ["DUMP:probe"])["probe"]
    _, spot = spot_of(kind, probe)
    return START + ["walk %s %s" % (spot["x"], spot["y"]), "wait 0.2", "DUMP:atspot", "click missionButton",
                    "wait 0.6", "DUMP:open"]


def not_lost(dump):
    if dump["match"]["isLose"]:
        raise Caught()


# --- how a player solves each kind, from what the popup shows (the dump's task part) -------------

def solve_piano(prefix, kind, seed):
    return ["click randomButtonObject", "wait 3.0", "DUMP:shown"] + \
        sum([["click key${task.listID.%d}" % i, "wait 0.05"] for i in range(4)], [])


def solve_memo(prefix, kind, seed):
    lines = ["click randomButtonObject", "wait 1.8", "DUMP:shown"]
    shown = run(kind, seed, prefix + lines)["shown"]
    not_lost(shown)
    keys = shown["task"]["shown"] or [0]  # a deal may light nothing: then any press ends it
    return lines + sum([["click key%d" % k, "wait 0.05"] for k in keys], [])


def solve_memory2(prefix, kind, seed):
    lines = ["click randomButtonObject"]
    for _ in range(4):
        lines += ["wait 0.1", "click key${task.id}", "wait 0.55"]
    return lines


def solve_camera(prefix, kind, seed):
    return sum([["click ${task.buttonOfNumber.%d}" % n] for n in range(1, 11)], []) + ["wait 0.4"]


def solve_wifi(prefix, kind, seed):
    task = opened_task(prefix, kind, seed)
    return ["hold btnPower %s" % (task["maxTimeHoldInButton"] + 0.3)]


def opened_task(prefix, kind, seed):
    """The open popup's puzzle state at the end of prefix; a leg whose popup did not open (a bot
    claimed the spot first) is a miss for this seed."""
    task = run(kind, seed, prefix)["open"]["task"]
    if task is None:
        raise AssertionError("%s seed %d: the popup did not open" % (kind, seed))
    return task


def solve_charcoal(prefix, kind, seed):
    task = opened_task(prefix, kind, seed)
    return ["hold repareButton %s" % (task["maxTimeRepare"] + 1.3)]


def solve_upload(prefix, kind, seed):
    return ["click btnUpload", "wait 4.4"]


def solve_jug(prefix, kind, seed):
    return ["click replaceBtn", "wait 3.4"]


def solve_temperature(prefix, kind, seed):
    task = opened_task(prefix, kind, seed)
    button = "btnUp" if task["direction"] == "up" else "btnDown"
    return sum([["click " + button, "wait 0.02"] for _ in range(task["tapsToClose"])], [])


def solve_monitor(prefix, kind, seed):
    return sum([["drag handle%d mark%d 0.4" % (i, i), "wait 0.05"] for i in range(4)], [])


def solve_tivi(prefix, kind, seed):
    return sum([["click screen%d" % i, "wait 0.02"] for i in range(8)], []) + ["wait 0.1"]


def solve_bear(prefix, kind, seed):
    return ["click cabinet${task.bearCabinet}"]


def solve_lever(prefix, kind, seed):
    return ["drag switch2 switchBtn 0.3", "wait 2.5"]


def solve_putbox(prefix, kind, seed):
    return sum([["drag box%d drop%d 0.3" % (i, i), "wait 0.4"] for i in range(3)], [])


def solve_closebox(prefix, kind, seed):
    return ["click lidOpen0", "wait 0.1", "drag tape targetPos 0.4"]


def solve_wiring(prefix, kind, seed):
    # Each end onto the socket of its colour; it plugs in on the way, the last one closes.
    return sum([["drag ${task.wires.%d.end} ${task.wires.%d.socket} 0.4" % (i, i), "wait 0.05"] for i in range(4)],
               []) + ["wait 0.1"]


def solve_washing(prefix, kind, seed):
    # Open, clothes into the drum, close, then water, timer and start.
    return ["click ${task.door}", "wait 0.1", "drag clothesRct Zone 0.5", "wait 0.1", "click ${task.door}",
            "wait 0.1", "click waterBtn", "click timerBtn", "click startBtn", "wait 0.1"]


def solve_beverage(prefix, kind, seed):
    task = opened_task(prefix, kind, seed)
    return sum([["drag card cardEnd 0.3", "wait 0.7"] for _ in range(task["checkCount"])], []) + ["wait 3"]


# A wrong move per kind; the kinds whose wrong move depends on the deal are built in wrong_move(),
# and the timer kinds have none (their leave is tested instead).
WRONG = {
    "PianoMemory": ["click randomButtonObject", "wait 3.0", "DUMP:shown", "click key${task.listID.1}", "wait 0.1"],
    "MemoryButton": None,  # filled from the shown pattern
    "Memory2Button": ["click randomButtonObject", "wait 0.1", "click key${task.id}", "wait 0.55"],
    "Camera": ["click ${task.buttonOfNumber.1}", "click ${task.buttonOfNumber.3}", "wait 0.1"],
    "RebootWifi": ["hold btnPower 1.4", "wait 0.1"],
    "CharcoalDisc": ["hold repareButton 1.4", "wait 0.1"],
    "ChangeTemperature": None,
    "MonitorTree": None,
    "FindBear": None,
    "PutBox": ["drag box0 drop1 0.3", "wait 0.4"],
    "CloseBox": ["drag tape targetPos 0.4", "wait 0.2"],
    "Beverage": ["drag card readerImage 0.3", "wait 0.2"],
    "EmptyGarbage": ["drag switch2 switch1 0.2", "wait 0.3"],
    "ConveyorBelt": ["drag switch2 switch1 0.2", "wait 0.3"],
    "UploadFile": None,
    "ReplaceWaterJug": None,
    "Wiring": None,  # a socket of another colour in the end's own row, from the dump
    # Water before anything, then the door closed with the drum empty, then water again.
    "WashingMachine": ["click waterBtn", "click ${task.door}", "wait 0.1", "click ${task.door}", "wait 0.1",
                       "click waterBtn", "wait 0.1", "DUMP:wrongstate"],
}

KINDS = {
    "PianoMemory": solve_piano,
    "MemoryButton": solve_memo,
    "Memory2Button": solve_memory2,
    "Camera": solve_camera,
    "RebootWifi": solve_wifi,
    "CharcoalDisc": solve_charcoal,
    "UploadFile": solve_upload,
    "ReplaceWaterJug": solve_jug,
    "ChangeTemperature": solve_temperature,
    "MonitorTree": solve_monitor,
    "CameraTivi": solve_tivi,
    "FindBear": solve_bear,
    "EmptyGarbage": solve_lever,
    "ConveyorBelt": solve_lever,
    "PutBox": solve_putbox,
    "CloseBox": solve_closebox,
    "Beverage": solve_beverage,
    "Wiring": solve_wiring,
    "WashingMachine": solve_washing,
}


def completed(kind, dump):
    i, spot = spot_of(kind, dump)
    return spot["completed"]


def solved_once(kind):
    for seed in SEEDS:
        try:
            prefix = opening(kind, seed)
            body = KINDS[kind](prefix, kind, seed)
            d = run(kind, seed, prefix + body + ["wait 0.5", "DUMP:after", "wait 1.0", "DUMP:later"])
            not_lost(d["after"])
        except Caught:
            continue
        check(d["open"]["task"] is not None and d["open"]["task"]["missionIngameName"] == kind,
              "%s: the mission button opens its popup (seed %d)" % (kind, seed))
        check(d["after"]["task"] is None and completed(kind, d["after"]), "%s: solved through the UI, the spot is done" % kind)
        # Bots complete spots too: every completed spot counts exactly once.
        done_spots = sum(1 for m in d["later"]["listMissionIngame"] if m["completed"])
        check(d["later"]["match"]["currentCollectObject"] == done_spots, "%s: counted once" % kind)
        return seed
    check(False, "%s: no seed let the player reach and solve the task before being caught" % kind)


def wrong_move(kind):
    for seed in SEEDS:
        try:
            prefix = opening(kind, seed)
            body = WRONG[kind]
            if kind == "MemoryButton":
                shown = run(kind, seed, prefix + ["click randomButtonObject", "wait 1.8", "DUMP:shown"])["shown"]
                not_lost(shown)
                dark = [k for k in range(9) if k not in shown["task"]["shown"]]
                if not shown["task"]["shown"]:
                    continue  # nothing lit: any press ends it, there is no wrong move to make
                body = ["click randomButtonObject", "wait 1.8", "click key%d" % dark[0], "wait 0.1"]
            elif kind == "Memory2Button":
                first = run(kind, seed, prefix + body + ["DUMP:second"])["second"]
                not_lost(first)
                body = body + ["click key%d" % ((first["task"]["id"] + 1) % 9), "wait 0.1"]
            elif kind == "Wiring":
                task = opened_task(prefix, kind, seed)
                pair = [(s["row"], s["name"]) for s in task["sockets"]
                        if s["group"] != task["wires"][s["row"]]["group"]]
                if not pair:
                    continue  # the sockets stand in their ends' rows: no straight wrong drag
                body = ["drag wire%d %s 0.4" % pair[0], "wait 0.1"]
            elif kind == "FindBear":
                task = opened_task(prefix, kind, seed)
                empty = task["listButtonHaveBear"].index(False)
                body = ["click cabinet%d" % empty, "wait 0.2"]
            elif kind == "MonitorTree":
                # A slider dragged past its mark to the far end stays unlocked.
                task = opened_task(prefix, kind, seed)
                far = "mark1" if abs(task["targets"][1] - task["targets"][0]) > 60 else "mark2"
                body = ["drag handle0 %s 0.01" % far, "wait 0.1"]
            elif kind == "ChangeTemperature":
                task = opened_task(prefix, kind, seed)
                if task["tapsToClose"] == 1:
                    continue  # dealt on the target (an edge of the range): any tap ends it
                body = ["click " + ("btnDown" if task["direction"] == "up" else "btnUp"), "wait 0.1"] * 3
            d = run(kind, seed, prefix + body + ["DUMP:wrong"])
            not_lost(d["wrong"])
            shoot(kind, seed, prefix + just_after(body), "wrong")
        except Caught:
            continue
        t = d["wrong"]["task"]
        check(t is not None and not completed(kind, d["wrong"]), "%s: a wrong move does not complete it" % kind)
        if kind == "Wiring":
            check(t["completeWire"] == 0 and t["lastWrongSocket"] != "" and not any(w["connected"] for w in t["wires"]),
                  "Wiring: an end let go on another colour is not connected and that socket blinks")
        elif kind == "WashingMachine":
            check(t["notifyText"] == "Don't close the door" and t["waterLevelText"] == "0ML"
                  and d["wrongstate"]["task"]["listButtonOff"] == [False] * 5,
                  "WashingMachine: presses out of order do nothing, closing empty warns")
        return
    check(False, "%s: no seed for the wrong move" % kind)


# The two ways out, the red X and the device's back key; back in by the mission button, then by its key.
WAYS_OUT = {"the X": (["click btnLeave"], ["click missionButton"]),
            "the back key": (["key Escape down", "key Escape up"], ["key F down", "key F up"])}
# The grab hand's key and the developer's shortcut (without --cheats) complete nothing.
NOT_SHORTCUTS = ["key Space down", "key Space up", "key F9 down", "key F9 up", "wait 0.3"]


def leave_keeps_open(kind):
    for seed in SEEDS:
        try:
            prefix = opening(kind, seed)
            runs = {way: run(kind, seed, prefix + out + ["wait 0.2", "DUMP:left"] + NOT_SHORTCUTS +
                             ["DUMP:keys"] + back + ["wait 0.6", "DUMP:again"])
                    for way, (out, back) in WAYS_OUT.items()}
            for d in runs.values():
                not_lost(d["again"])
        except Caught:
            continue
        for way, d in runs.items():
            _, spot = spot_of(kind, d["left"])
            check(d["left"]["task"] is None and not spot["completed"] and spot["waiting"],
                  "%s: leaving by %s keeps the spot open and claimed" % (kind, way))
            same = {k: v for k, v in d["open"]["task"].items() if k not in ("handShown",)}
            again = {k: v for k, v in d["again"]["task"].items() if k not in ("handShown",)}
            check(same == again, "%s: opened again after leaving by %s, the puzzle is as it was" % (kind, way))
            check(not spot_of(kind, d["keys"])[1]["completed"] and d["keys"]["match"]["currentCollectObject"] ==
                  d["left"]["match"]["currentCollectObject"], "%s: Space and F9 complete nothing" % kind)
            check(not spot_of(kind, d["again"])[1]["completed"], "%s: leaving counts nothing" % kind)
        return
    check(False, "%s: no seed for the leave" % kind)


# A timed step cut off by leaving (its routines stop with the popup): opened again, the puzzle can
# still be solved. The timer kinds go on with the time that was left.
MID_STEP = {
    "PianoMemory": (["click randomButtonObject", "wait 1.0"], None),
    "MemoryButton": (["click randomButtonObject", "wait 0.5"], None),
    "Memory2Button": (["click randomButtonObject", "wait 0.05"], None),
    "UploadFile": (["click btnUpload", "wait 1.2"], ["wait 4"]),
    "ReplaceWaterJug": (["click replaceBtn", "wait 1.2"], ["wait 3"]),
    # Solved, and left while the machine shakes: it closes as the player comes back.
    "EmptyGarbage": (["click switchBtn", "wait 0.5"], ["wait 1.5"]),
    "ConveyorBelt": (["click switchBtn", "wait 0.5"], ["wait 1.5"]),
}


def left_mid_step(kind):
    step, rest = MID_STEP[kind]
    for seed in SEEDS:
        try:
            lines = opening(kind, seed) + step + ["click btnLeave", "wait 0.5", "click missionButton", "wait 0.6"]
            body = rest if rest is not None else KINDS[kind](lines, kind, seed)
            d = run(kind, seed, lines + body + ["wait 0.5", "DUMP:after"])
            not_lost(d["after"])
        except Caught:
            continue
        check(d["after"]["task"] is None and completed(kind, d["after"]),
              "%s: left in the middle of a step, it is solved after opening it again" % kind)
        return
    check(False, "%s: no seed for the leave in the middle of a step" % kind)


def lose_during_task(kind):
    """The monster catches the player (the developer's F12, behind --cheats) while the popup is open.
    The bots play on behind it and one may finish the spot 2.5 s later, so the spot is checked at
    once."""
    for seed in SEEDS:
        try:
            prefix = opening(kind, seed)
            d = run(kind, seed, prefix + ["key F12 down", "wait 0.1", "key F12 up", "wait 0.1", "DUMP:lost"],
                    extra=["--cheats"])
        except Caught:
            continue
        check(d["lost"]["match"]["isLose"], "%s: the night is lost" % kind)
        check(d["lost"]["task"] is None and "MiniTask/" not in json.dumps(d["lost"]["ui"]["Popup"]),
              "%s: losing removes the popup" % kind)
        check(not completed(kind, d["lost"]), "%s: losing completes nothing" % kind)
        return
    check(False, "%s: no seed for the loss" % kind)


FAST = ["Camera", "ChangeTemperature", "MonitorTree", "Memory2Button", "ReplaceWaterJug", "PianoMemory", "UploadFile"]


def win_the_night(fast=FAST, must=()):
    """The second night won through the UI: five spots walked to and solved, the kinds in must first,
    then the nearest open one. Each leg is planned from a dump of the run so far (runs repeat for a
    seed), so spots that bots took meanwhile are passed by."""
    deal = ",".join(fast)
    for seed in SEEDS:
        try:
            lines = list(START)
            at = None
            for n in range(5):
                plan = run(deal, seed, lines + ["DUMP:plan"])["plan"]
                not_lost(plan)
                if plan["match"]["isWin"]:
                    break
                if at is None:
                    at = (plan["startPoint"]["x"], plan["startPoint"]["y"])
                spots = [m for m in plan["listMissionIngame"]
                         if m["missionIngameName"] in fast and not m["completed"] and not m["waiting"]]
                if not spots:
                    raise AssertionError("no open spot left")
                spots.sort(key=lambda m: (m["missionIngameName"] not in must,
                                          (m["x"] - at[0]) ** 2 + (m["y"] - at[1]) ** 2))
                spot = spots[0]
                at = (spot["x"], spot["y"])
                kind = spot["missionIngameName"]
                lines += ["walk %s %s" % at, "wait 0.1", "click missionButton", "wait 0.5", "DUMP:open"]
                lines += KINDS[kind](lines, deal, seed)
                lines += ["wait 0.5", "DUMP:done%d" % n]
            d = run(deal, seed, lines + ["wait 2.5", "DUMP:end"])
            not_lost(d["end"])
            if not all(completed(kind, d["end"]) for kind in must):
                continue  # the bots finished the night before the player reached them
        except (Caught, AssertionError):
            continue
        # Bots may still complete a spot after the win; the count goes on (the result stands).
        check(d["end"]["match"]["isWin"] and d["end"]["match"]["currentCollectObject"] >= 5,
              "the second night is won with five tasks solved through the UI (seed %d, deal %s)" % (seed, deal))
        check("Popup/WinPopup" in d["end"]["ui"]["Popup"], "the victory popup opens")
        for kind in must:
            check(completed(kind, d["end"]), "%s was among them" % kind)
        return
    check(False, "no seed let the player solve five tasks before the night ended (deal %s)" % deal)


def just_after(lines):
    """lines up to their last input: a shot then shows what the last move did."""
    lines = list(lines)
    while lines and lines[-1].split()[0] in ("wait", "DUMP:wrongstate", "DUMP:second"):
        lines.pop()
    return lines


def shoot(kind, seed, lines, what):
    """With --screenshots: the end of lines at 16:9 and 4:3, full HD high."""
    if not SHOTS:
        return
    for window, tag in (("1920x1080", "16x9"), ("1440x1080", "4x3")):
        try:
            run(kind, seed, lines + ["screenshot task_%s_%s_%s" % (kind.lower(), what, tag)], window=window,
                shots=SHOTS)
        except Caught:
            pass


def main():
    kinds = ONLY or list(KINDS)
    for kind in kinds:
        seed = solved_once(kind)
        if WRONG.get(kind) is not None or kind in ("MemoryButton", "ChangeTemperature", "MonitorTree", "FindBear",
                                                   "Wiring"):
            wrong_move(kind)
        leave_keeps_open(kind)
        if kind in MID_STEP:
            left_mid_step(kind)
        lose_during_task(kind)
        if SHOTS:
            shoot(kind, seed, opening(kind, seed), "open")
    if not ONLY:
        win_the_night()
    if not ONLY or "Wiring" in ONLY or "WashingMachine" in ONLY:
        win_the_night(["Wiring", "WashingMachine", "Camera", "MonitorTree", "ReplaceWaterJug", "UploadFile",
                       "Memory2Button"], must=("Wiring", "WashingMachine"))
    print("all mini-task checks passed")


if __name__ == "__main__":
    main()
