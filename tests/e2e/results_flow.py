#!/usr/bin/env python3
"""The end of a night against the real binary: victory paid with "No, thanks" and with the video,
defeat through the revive and more-time offers declined and taken, with the grant, off and house ad
back ends; balances and night statistics saved and read back by the next run."""
import json
import os
import subprocess
import sys
import tempfile
from harness import check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"

START = """wait 1
click btnChoosePipkin
wait 0.6
click Popup/ShopBoosterPopup/closeButton
wait 1
"""
WIN = "key F11 down\nwait 0.1\nkey F11 up\nwait 4\n"
CAUGHT = "key F12 down\nwait 0.1\nkey F12 up\nwait 2.2\n"


def run(folder, ads, body, name):
    script = os.path.join(folder, name + ".script")
    with open(script, "w") as f:
        f.write(START + body.replace("DUMP", os.path.join(folder, name)) + "quit\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [BINARY, "--headless", "--seed", "3", "--cheats", "--ads", ads, "--scene", "GamePlayMenu", "--night", "1",
           "--data-dir", folder, "--script", script, "--log-level", "error"]
    r = subprocess.run(cmd, env=env, timeout=300, capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        check(False, name + ": the script ran (exit %d)" % r.returncode)


def dump(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)


def night1(progress):
    for n in progress.get("ListNightGamePlayData", []):
        if n["modeGameType"] == 0:
            return n
    return {"CountWinNights": 0, "CountLoseNights": 0}


def results(d, kind):
    return [r["result"] for r in d["ads"]["lastRequests"] if r["kind"] == kind]


def main():
    with tempfile.TemporaryDirectory() as d:
        # A win paid with "No, thanks": the night's coins and diamonds, then home.
        run(d, "grant", WIN + "dump DUMP-win.json\nclick noThanksButton\nwait 9\ndump DUMP-home.json\n", "a")
        win, home = dump(d, "a-win.json"), dump(d, "a-home.json")
        check(win["ui"]["Popup"] == ["Popup/WinPopup"], "the victory popup opens")
        check(home["scene"] == "HomeScene", "no-thanks leads home")
        p = home["progress"]
        check(p["Coin"] == 150 and p["Diamond"] == 2, "no-thanks pays 150 coins and 2 diamonds")
        check(night1(p)["CountWinNights"] == 1 and p["CountGamePlay"] == 1, "the win is counted")
        check("shown" in results(home, "interstitial"), "the Win interstitial is asked for on close")

        # The next run reads the balances back and the video pays the coins times the arrow's slot.
        run(d, "grant", WIN + "dump DUMP-win.json\nclick rewardCoinButton\nwait 9\ndump DUMP-home.json\n", "b")
        before, after = dump(d, "b-win.json")["progress"], dump(d, "b-home.json")
        check(before["Coin"] == 150 and before["Diamond"] == 2, "the balances are read back in the next run")
        gained = after["progress"]["Coin"] - 150
        check(gained in (300, 450, 750), "the video pays 150 times 2, 3 or 5 (paid %d)" % gained)
        check(after["progress"]["Diamond"] == 2 + 2 + 1, "and the night's diamonds plus the video bonus")
        check(results(after, "rewarded")[-1] == "granted", "the dump shows the granted video")
        check(night1(after["progress"])["CountWinNights"] == 2, "the second win is counted")

    with tempfile.TemporaryDirectory() as d:
        # Caught: the revive offer declined, the defeat popup, home.
        run(d, "grant", CAUGHT + "dump DUMP-offer.json\nclick btnNoThanks\nwait 3\ndump DUMP-lose.json\n"
            "click continueButton\nwait 5\ndump DUMP-home.json\n", "c")
        check(dump(d, "c-offer.json")["ui"]["Popup"] == ["Popup/RevivePopup"], "a caught player is offered a revive")
        check(dump(d, "c-lose.json")["ui"]["Popup"] == ["Popup/LosePopup"], "declined, the defeat popup opens")
        home = dump(d, "c-home.json")
        check(home["scene"] == "HomeScene" and night1(home["progress"])["CountLoseNights"] == 1,
              "continue leads home with the loss counted")

        # Caught and revived; then time runs out: more time taken; it runs out again: defeat.
        run(d, "grant", CAUGHT + "click btnRevive\nwait 1\ndump DUMP-revived.json\nwait 47\n"
            "dump DUMP-timeup.json\nclick getAdsButton\nwait 1\ndump DUMP-more.json\nwait 19\n"
            "dump DUMP-lose.json\nclick continueButton\nwait 5\ndump DUMP-home.json\n", "e")
        revived = dump(d, "e-revived.json")
        check(revived["ui"]["Popup"] == [] and not revived["match"]["isLose"], "a granted revive plays on")
        check(dump(d, "e-timeup.json")["ui"]["Popup"] == ["Popup/MoreTimePopup"], "time running out offers more time")
        more = dump(d, "e-more.json")
        check(more["ui"]["Popup"] == [] and more["currentTimeCountdown"] >= 13, "more time restarts the clock")
        check(dump(d, "e-lose.json")["ui"]["Popup"] == ["Popup/LosePopup"], "the second time-out is a defeat")
        home = dump(d, "e-home.json")
        check(home["scene"] == "HomeScene" and night1(home["progress"])["CountLoseNights"] == 2,
              "the statistics carry over between runs")

    with tempfile.TemporaryDirectory() as d:
        # No ads at all: the revive video is unavailable, the offer runs out by itself.
        run(d, "off", CAUGHT + "click btnRevive\nwait 0.5\ndump DUMP-offer.json\nwait 7\ndump DUMP-lose.json\n", "f")
        offer = dump(d, "f-offer.json")
        check(offer["ui"]["Popup"] == ["Popup/RevivePopup"], "without a video the offer stays usable")
        check(results(offer, "rewarded") == ["unavailable"], "the video is reported unavailable")
        lose = dump(d, "f-lose.json")
        check(lose["ui"]["Popup"] == ["Popup/LosePopup"], "and runs out into the defeat")
        check("shown" not in results(lose, "banner"), "no banner with the ads off")

    with tempfile.TemporaryDirectory() as d:
        # House ads: a video closed early pays nothing and the popup stays usable; one watched to
        # the end pays.
        run(d, "house", WIN + "click rewardCoinButton\nwait 3\nclick btnCloseAd\nwait 0.5\ndump DUMP-early.json\n"
            "click rewardCoinButton\nwait 6.5\nclick btnCloseAd\nwait 9\ndump DUMP-home.json\n", "g")
        early = dump(d, "g-early.json")
        check(early["ui"]["Popup"] == ["Popup/WinPopup"] and early["progress"]["Coin"] == 0,
              "a house video closed early pays nothing and the victory popup stays")
        check(results(early, "rewarded") == ["not_granted"], "and is reported not granted")
        home = dump(d, "g-home.json")
        check(home["scene"] == "HomeScene" and home["progress"]["Coin"] in (300, 450, 750),
              "a house video watched to the end pays the multiplied coins")


if __name__ == "__main__":
    main()
