#!/usr/bin/env python3
"""Watches the AI monster of headless survivor nights and reports how long it ever stood still while
walking.

For every night and seed it plays one night with the real binary: the player chooses the survivor,
takes the booster shop's play button and then stands still at the start point, while a dump is
written every STEP seconds. A monster "stands still in its walk state" while its state is WALK (not
attacking, scanning or held) and it stays within RADIUS of where the stretch began; a stretch ends
when the match is decided. Prints one row a night (runs, longest stretch, runs with a stretch over
LIMIT seconds, nights in which the standing player was caught) and exits 1 when any stretch is over
LIMIT.

    python3 tools/monster_walk_check.py build/debug/nightgrab --seeds 50 --nights 1-10
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

STEP = 0.25
SECONDS = 50
RADIUS = 0.5
LIMIT = 3.0


def script(folder):
    lines = ["wait 0.5", "click btnChoosePipkin", "wait 0.5", "click closeButton", "wait 0.5"]
    for i in range(int(SECONDS / STEP)):
        lines += ["wait %g" % STEP, "dump %s/d%04d.json" % (folder, i)]
    lines.append("quit")
    return "\n".join(lines) + "\n"


def watch(binary, night, seed):
    folder = tempfile.mkdtemp(prefix="walkcheck")
    try:
        path = os.path.join(folder, "run.script")
        with open(path, "w") as f:
            f.write(script(folder))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([binary, "--headless", "--scene", "GamePlayMenu", "--night", str(night), "--seed",
                              str(seed), "--data-dir", os.path.join(folder, "data"), "--script", path,
                              "--log-level", "error"], env=env, capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            return {"night": night, "seed": seed, "error": (run.stderr or run.stdout).strip()[-300:]}
        longest, where, when = 0.0, None, None
        anchor, start = None, None
        caught = False
        level = None
        for i in range(int(SECONDS / STEP)):
            p = os.path.join(folder, "d%04d.json" % i)
            if not os.path.exists(p):
                break
            with open(p) as f:
                d = json.load(f)
            level = d.get("level", level)
            m = d.get("match", {})
            monsters = d.get("listMonster", [])
            chars = d.get("listCharacter", [])
            if chars and chars[0].get("isDead"):
                caught = True
            if m.get("isWin") or m.get("isLose") or not monsters:
                break
            b = monsters[0]
            t = i * STEP
            walking = (b["state_machine"] == "WALK" and not b.get("isAttack") and not b.get("isScan")
                       and not b.get("isStopMove") and not b.get("isWin") and not b.get("isLose"))
            pos = (b["x"], b["y"])
            if walking and anchor is not None and math.dist(pos, anchor) <= RADIUS:
                if t - start > longest:
                    longest, where, when = t - start, anchor, start
            elif walking:
                anchor, start = pos, t
            else:
                anchor, start = None, None
        return {"night": night, "seed": seed, "level": level, "longest": longest, "where": where, "when": when,
                "caught": caught}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def nights_of(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += range(int(a), int(b) + 1)
        else:
            out.append(int(part))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--seeds", type=int, default=50, help="seeds 1..N of each night")
    ap.add_argument("--nights", default="1-10")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    a = ap.parse_args()
    jobs = [(n, s) for n in nights_of(a.nights) for s in range(1, a.seeds + 1)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda j: watch(a.binary, *j), jobs):
            results.append(r)
    failed = False
    print("night  runs  longest still walk (s)  runs over %gs  player caught" % LIMIT)
    for n in nights_of(a.nights):
        rows = [r for r in results if r["night"] == n]
        errors = [r for r in rows if "error" in r]
        good = [r for r in rows if "error" not in r]
        worst = max(good, key=lambda r: r["longest"], default=None)
        over = [r for r in good if r["longest"] > LIMIT]
        caught = sum(1 for r in good if r["caught"])
        print("%5d  %4d  %22.2f  %12d  %13d" % (n, len(rows), worst["longest"] if worst else 0, len(over), caught))
        for r in over:
            print("       seed %d (level %s): %.2f s at (%.1f, %.1f) from %.2f s" %
                  (r["seed"], r["level"], r["longest"], r["where"][0], r["where"][1], r["when"]))
        for r in errors:
            print("       seed %d failed: %s" % (r["seed"], r["error"]))
        failed = failed or bool(over) or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
