#!/usr/bin/env python3
"""Kill trials: the game's save path is killed (SIGKILL) at random moments while it saves the progress
record again and again, and every start of the game afterwards must read progress no older than the
last save that had completed before the kill.

    kill_trials.py [NIGHTGRAB [TRIALS [WORKERS]]]     (defaults: ./build/debug/nightgrab 200 8)

The saving side is tools/save_churn (built next to the game): it loads the record as the game does,
then raises the coins by one and saves, printing each count once its save has returned. Each worker
keeps one save folder across its trials, so later trials start from what the earlier ones left."""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from harness import ENV

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
TRIALS = int(sys.argv[2]) if len(sys.argv) > 2 else 200
WORKERS = int(sys.argv[3]) if len(sys.argv) > 3 else 8
CHURN = os.path.join(os.path.dirname(os.path.abspath(BINARY)), "save_churn")


def start_reads(folder, device):
    """What a start of the game reads: the progress record in its dump."""
    dump = os.path.join(folder, "start-dump.json")
    subprocess.run([BINARY, "--headless", "--max-seconds", "0.02", "--data-dir", folder, "--device-id", device,
                    "--dump", dump, "--log-level", "error"], check=True, timeout=60, env=ENV)
    with open(dump, encoding="utf-8") as f:
        progress = json.load(f)["progress"]
    os.remove(dump)
    return progress["Coin"]


counts = []  # saves completed in each trial before its kill


def one_trial(folder, device, rng):
    churn = subprocess.Popen([CHURN, folder, device], stdout=subprocess.PIPE, text=True, env=ENV)
    saved = []
    started = threading.Event()

    def read():
        for line in churn.stdout:
            if line.startswith("start "):
                started.set()
            elif line.startswith("saved "):
                saved.append(int(line.split()[1]))
        started.set()

    reader = threading.Thread(target=read)
    reader.start()
    started.wait(timeout=30)
    time.sleep(rng.uniform(0.0, 0.06))  # somewhere in the middle of a run of saves
    churn.send_signal(signal.SIGKILL)
    churn.wait()
    reader.join()
    if churn.returncode != -signal.SIGKILL:
        return f"the saving side ended by itself ({churn.returncode}) before the kill"
    last = saved[-1] if saved else None
    counts.append(len(saved))
    coins = start_reads(folder, device)
    # A save may complete between its print and the kill, never more than one.
    if last is not None and not (last <= coins <= last + 1):
        return f"the start read {coins} coins after the save of {last} had completed"
    again = start_reads(folder, device)
    if again != coins:
        return f"a second start read {again} coins, the first {coins}"
    return None


def worker(index, trials):
    rng = random.Random(1000 + index)
    failures = []
    with tempfile.TemporaryDirectory(prefix="ng-kill-") as folder:
        device = f"kill-trial-device-{index}"
        for t in range(trials):
            fault = one_trial(folder, device, rng)
            if fault:
                failures.append(f"worker {index} trial {t}: {fault}")
    return failures


def main():
    if not os.path.exists(CHURN):
        print(f"FAIL: {CHURN} is missing (build the tools)")
        sys.exit(1)
    began = time.monotonic()
    shares = [TRIALS // WORKERS + (1 if i < TRIALS % WORKERS else 0) for i in range(WORKERS)]
    with ThreadPoolExecutor(max_workers=WORKERS) as pool:
        results = list(pool.map(worker, range(WORKERS), shares))
    failures = [f for r in results for f in r]
    for f in failures[:20]:
        print("FAIL:", f)
    print(f"kill trials: {TRIALS} kills after {sum(counts)} completed saves, {len(failures)} lost or "
          f"inconsistent starts, {time.monotonic() - began:.1f} s")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
