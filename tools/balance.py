#!/usr/bin/env python3
"""Balance table: plays autoplayed nights headless and writes docs/balance.md.

For every night (1-3) and role (survivor, monster) it plays N nights with different seeds (the seed
also draws the level and, for the monster role, the monster) and reports the player's win rate,
the objectives the survivors met (objects delivered, spots worked, machine stages), the survivors
caught and the time left on the clock at the result.

    python3 tools/balance.py [--nights 100] [--bin build/release/nightgrab] [--out docs/balance.md]
"""
import argparse
import concurrent.futures as cf
import json
import os
import statistics
import subprocess
import sys
import tempfile

OBJECTIVE = {1: "objects delivered", 2: "spots worked", 3: "machine stages"}
TARGET = {1: 6, 2: 5, 3: 9}


def play(binary, night, role, seed):
    with tempfile.TemporaryDirectory() as d:
        dump = os.path.join(d, "dump.json")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        r = subprocess.run([binary, "--headless", "--autoplay", role, "--scene", "GamePlayMenu", "--night",
                            str(night), "--seed", str(seed), "--data-dir", os.path.join(d, "data"), "--dump", dump,
                            "--max-seconds", "125", "--log-level", "error"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        if r.returncode != 0 or not os.path.exists(dump):
            return None
        doc = json.load(open(dump))
    popups = doc.get("ui", {}).get("Popup", [])
    m = doc.get("match", {})
    survivors = doc.get("listCharacter", [])
    return {
        "result": "Win" if "Popup/WinPopup" in popups else "Lose" if "Popup/LosePopup" in popups else None,
        "objectives": min(m.get("currentCollectObject", 0), TARGET[night]),
        "caught": sum(1 for c in survivors if c.get("isDead")),
        "left": max(0.0, float(doc.get("currentTimeCountdown", 0))),
        "monster": m.get("typeCharacter"),
        "level": doc.get("level"),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nights", type=int, default=100)
    ap.add_argument("--bin", default=None)
    ap.add_argument("--out", default="docs/balance.md")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    binary = a.bin or next((p for p in ("build/release/nightgrab", "build/debug/nightgrab") if os.path.exists(p)), None)
    if not binary:
        sys.exit("balance: build the game first (cmake --build --preset release)")
    runs = [(n, role, 100 + s) for n in (1, 2, 3) for role in ("survivor", "monster") for s in range(a.nights)]
    results = {}
    with cf.ThreadPoolExecutor(a.jobs) as pool:
        futures = {pool.submit(play, binary, n, role, seed): (n, role) for n, role, seed in runs}
        for f in cf.as_completed(futures):
            results.setdefault(futures[f], []).append(f.result())

    lines = ["# Balance", "",
             "Written by `tools/balance.py` from %d autoplayed nights per night and role (`--autoplay`, seeds %d "
             "to %d; the seed draws the level and, for the monster role, the monster). Win rate is the player's: "
             "the survivor side's with five bots against the AI monster, or the monster side's against five bots. "
             "Objectives are those the survivors met (capped at the night's target), caught the survivors caught, "
             "time left the clock at the result (0 when it ran out)." % (a.nights, 100, 99 + a.nights), "",
             "| night | role | nights | player wins | objectives (mean of target) | caught (mean) | time left (mean s) | no result |",
             "|---|---|---|---|---|---|---|---|"]
    findings = []
    for n in (1, 2, 3):
        for role in ("survivor", "monster"):
            rs = results.get((n, role), [])
            done = [r for r in rs if r and r["result"]]
            wins = sum(1 for r in done if r["result"] == "Win")
            mean = lambda k: statistics.mean(r[k] for r in done) if done else 0
            lines.append("| %d | %s | %d | %d%% | %.1f of %d %s | %.1f | %.1f | %d |" % (
                n, role, len(rs), round(100 * wins / max(1, len(done))), mean("objectives"), TARGET[n], OBJECTIVE[n],
                mean("caught"), mean("left"), len(rs) - len(done)))
            if role == "survivor" and done and wins == 0:
                findings.append("night %d: the autoplayed survivor never won (the AI monster never lost)" % n)
            if role == "survivor" and done and wins == len(done):
                findings.append("night %d: the AI monster never won against the autoplayed survivor" % n)
            if role == "monster" and done and wins == 0:
                findings.append("night %d: the autoplayed monster never won" % n)
    lines += ["", "## Findings", ""]
    lines += ["- " + f for f in findings] if findings else ["- none: every night and role was won and lost at least once"]
    os.makedirs(os.path.dirname(a.out) or ".", exist_ok=True)
    open(a.out, "w").write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
