#!/usr/bin/env python3
"""A plain start as a player meets it: splash, home with the night cards, a night played from its card;
a locked night bought for exactly its price (and refused a diamond short), kept in the next run."""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_interop import MAIN, scramble, write_set  # noqa: E402
from harness import check, fail

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
DEVICE = "home-flow-device"
HOME_WAIT = 8  # splash 3 s + 2 s, then the curtain
# Home may open a popup by itself (the first profile, the daily reward): the back key closes it
# once its close button shows.
CLOSE_POPUPS = ["wait 3", "key Escape down", "wait 0.1", "key Escape up", "wait 3", "key Escape down", "wait 0.1",
                "key Escape up", "wait 1", "expect ui.Popup.length 0"]


def run(folder, script_lines, *extra):
    script = os.path.join(folder, "run.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(script_lines) + "\n")
    dump = os.path.join(folder, "dump.json")
    cmd = [BINARY, "--headless", "--data-dir", folder, "--device-id", DEVICE, "--script", script, "--dump", dump,
           "--log-level", "error", *extra]
    done = subprocess.run(cmd, timeout=120, capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stdout, done.stderr)
        fail("the run's script failed (exit %d)" % done.returncode)
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def saved(folder):
    with open(os.path.join(folder, MAIN), "rb") as f:
        plain = json.loads(scramble(f.read(), DEVICE).decode("utf-8"))
    return json.loads(plain["_values"][plain["_keys"].index("GameDataSave")])


def main():
    with tempfile.TemporaryDirectory() as d:
        # A first launch: the consent panel of the splash answers first, then home.
        dump = run(d, ["wait 4", "click btnAcceptGDPR", "wait 2", "expect scene HomeScene",
                       "expect ui.Menu [\"MainUI/HomeMenu\"]",
                       *CLOSE_POPUPS, "dump %s" % os.path.join(d, "home.json"), "click cardNight1", "wait 3",
                       "expect scene TutorialScene", "quit"])
        with open(os.path.join(d, "home.json"), encoding="utf-8") as f:
            home = json.load(f)
        cards = home["home"]["cards"]
        check(len(cards) == 10 and cards[0]["night"] == "Night1", "a fresh start reaches home with ten night cards")
        check(cards[0]["lockState"] == "Unlocked" and cards[1]["lockState"] == "NeedsPrevious",
              "the first night is open, the second waits for it")
        check(home["loading"]["state"] == "Hidden" and home["balances"]["shown"], "the curtain is gone, the balances show")
        check(dump["scene"] == "TutorialScene" and dump["progress"]["CurrentNight"] == 0 and "tutorial" in dump,
              "tapping the first night's card the first time plays its tutorial (tests/e2e/tutorial.py plays it out)")

    with tempfile.TemporaryDirectory() as d:
        # A player past the first launch who has taken today's daily reward: nothing pays on the way home.
        SEEN = {"FirstOpen": True, "GDPRShowed": True, "dayClamReward": time.localtime().tm_yday, "indexOfDayDaily": 1}
        night1 = {"modeGameType": 0, "NightUnlocked": True, "FirstPlayNights": True, "FirstWinNights": True,
                  "CountWinNights": 1}
        write_set(d, MAIN, {"GameDataSave": {**SEEN, "Diamond": 29, "ListNightGamePlayData": [night1]}}, DEVICE)
        dump = run(d, ["wait %d" % HOME_WAIT, *CLOSE_POPUPS, "expect home.cards.1.lockState ForSale",
                       "expect home.cards.1.progress 29/30", "click cardNight2", "wait 1",
                       "expect ui.Popup [\"Popup/NotEnoughCoinPopup\"]", "quit"])
        check(dump["progress"]["Diamond"] == 29 and dump["balances"]["diamond"] == "29", "a diamond short spends nothing")
        check(dump["home"]["cards"][1]["lockState"] == "ForSale", "and leaves the night locked")

        write_set(d, MAIN, {"GameDataSave": {**SEEN, "Diamond": 30, "ListNightGamePlayData": [night1]}}, DEVICE)
        dump = run(d, ["wait %d" % HOME_WAIT, *CLOSE_POPUPS, "click cardNight2", "wait 1", "expect ui.Popup.length 0",
                       "quit"])
        check(dump["progress"]["Diamond"] == 0 and dump["balances"]["diamond"] == "0", "the exact price is taken")
        check(dump["home"]["cards"][1]["lockState"] == "Unlocked", "the night shows open")
        record = saved(d)
        check(record["Diamond"] == 0 and any(n["modeGameType"] == 1 and n["NightUnlocked"]
                                             for n in record["ListNightGamePlayData"]), "and is saved")
        dump = run(d, ["wait %d" % HOME_WAIT, "quit"])
        check(dump["home"]["cards"][1]["lockState"] == "Unlocked", "the next run still has it open")


if __name__ == "__main__":
    main()
