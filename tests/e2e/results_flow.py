#!/usr/bin/env python3
"""The end of a night against the real binary: victory paid with "No, thanks" and with the video at
each of the arrow's five slots, defeat by capture (with the fear sequence) and by time through the
revive and more-time offers declined and taken, with the grant, off and house ad back ends; balances
and night statistics saved and read back by the next run; and on the road from a plain start, the
banners and interstitials at their placements with the house back end and never with the ads off."""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_interop import MAIN, write_set  # noqa: E402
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
        timeup = dump(d, "e-timeup.json")
        check(timeup["ui"]["Popup"] == ["Popup/MoreTimePopup"], "time running out offers more time")
        check(all(c["isLose"] for c in timeup["listCharacter"] if not c["isDead"]) and
              all(m["isWin"] for m in timeup["listMonster"]), "with every survivor beaten and the monster winning")
        more = dump(d, "e-more.json")
        check(more["ui"]["Popup"] == [] and more["currentTimeCountdown"] >= 13, "more time restarts the clock")
        check(not any(c["isLose"] for c in more["listCharacter"] if not c["isDead"]) and
              not any(m["isWin"] or m["isLose"] for m in more["listMonster"]),
              "and every living survivor and the monster play on")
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
    arrow_slots()
    fear_and_time_out()
    placements()


def arrow_slots():
    # The video pays the coins times the slot under the arrow when it was pressed; pressing at ten
    # moments across one sweep meets every slot.
    seen = {}
    for k in range(10):
        with tempfile.TemporaryDirectory() as d:  # a fresh player each time: no new-skin offer in between
            name = "slot%d" % k
            run(d, "grant", WIN + "wait %.2f\nclick rewardCoinButton\nwait 0.2\ndump DUMP-press.json\nwait 9\n"
                "dump DUMP-home.json\n" % (0.1 * k), name)
            popup = dump(d, name + "-press.json")["popups"]["WinPopup"]
            home = dump(d, name + "-home.json")
            slot, x = popup["indexSlotSlider"], popup["valueXCoin"]
            check(x == [2, 3, 5, 3, 2][slot] and not popup["arrowRunning"],
                  "pressed over slot %d the arrow stops with x%d" % (slot, x))
            seen.setdefault(slot, x)
            coins_before = dump(d, name + "-press.json")["progress"]["Coin"]
            check(home["progress"]["Coin"] - coins_before == 150 * x,
                  "slot %d pays 150 x %d (paid %d)" % (slot, x, home["progress"]["Coin"] - coins_before))
    check(sorted(seen) == [0, 1, 2, 3, 4], "the presses met all five slots (%s)" % sorted(seen))


def fear_and_time_out():
    with tempfile.TemporaryDirectory() as d:
        # Caught: declining the revive shows the monster that caught the survivor ("fear") over an
        # undimmed screen, then the popup's body.
        run(d, "grant", CAUGHT + "click btnNoThanks\nwait 0.9\ndump DUMP-fear.json\nwait 4\ndump DUMP-after.json\n",
            "h")
        fear, after = dump(d, "h-fear.json")["popups"]["LosePopup"], dump(d, "h-after.json")["popups"]["LosePopup"]
        check(fear["fearPlaying"] and fear["fearAnimation"] == "fear" and not fear["contentShown"] and
              fear["background"] == 0, "caught, the defeat opens on the monster's fear animation")
        check(not after["fearPlaying"] and after["contentShown"] and after["background"] > 0.5 and
              after["figure"] == "survivor" and after["continueButton"], "then the body with the survivor")

        # Time out: more time declined; the defeat shows no fear; the loss is counted once.
        run(d, "grant", "wait 49\ndump DUMP-offer.json\nwait 3.2\nclick Popup/MoreTimePopup/closeButton\nwait 1.5\n"
            "dump DUMP-lose.json\nclick continueButton\nwait 5\ndump DUMP-home.json\n", "i")
        offer = dump(d, "i-offer.json")
        check(offer["ui"]["Popup"] == ["Popup/MoreTimePopup"] and
              offer["popups"]["MoreTimePopup"]["valueRewardText"] == "+15s" and
              not offer["popups"]["MoreTimePopup"]["closeButton"], "time up offers +15s, its close hidden at first")
        lose = dump(d, "i-lose.json")
        check(lose["ui"]["Popup"] == ["Popup/LosePopup"] and not lose["popups"]["LosePopup"]["fearPlaying"] and
              lose["popups"]["LosePopup"]["contentShown"], "declined, the defeat shows without a fear sequence")
        home = dump(d, "i-home.json")
        check(home["scene"] == "HomeScene" and night1(home["progress"])["CountLoseNights"] == 2 and
              home["home"]["cards"][0]["losses"] == "2", "both losses are saved and shown on the night's card")

        # More time with no video at all: the offer stays usable and its close still declines.
        run(d, "off", "wait 49\nclick getAdsButton\nwait 0.5\ndump DUMP-novideo.json\nwait 3\n"
            "click Popup/MoreTimePopup/closeButton\nwait 1.5\ndump DUMP-lose.json\n", "j")
        novideo = dump(d, "j-novideo.json")
        check(novideo["ui"]["Popup"] == ["Popup/MoreTimePopup"] and
              not novideo["popups"]["MoreTimePopup"]["blockClick"] and novideo["currentTimeCountdown"] <= 0,
              "an unavailable video gives no time and leaves the offer usable")
        check(dump(d, "j-lose.json")["ui"]["Popup"] == ["Popup/LosePopup"], "and the close still leads to defeat")


DEVICE = "results-flow-device"


def road(folder, ads, lines):
    """A plain start (no --scene) of a player past the first launch, to home, the first night's card,
    a match and back."""
    seen = {"FirstOpen": True, "GDPRShowed": True, "dayClamReward": time.localtime().tm_yday, "indexOfDayDaily": 1,
            "ListNightGamePlayData": [{"modeGameType": 0, "NightUnlocked": True, "FirstPlayNights": True}]}
    write_set(folder, MAIN, {"GameDataSave": seen}, DEVICE)
    script = os.path.join(folder, "road.script")
    with open(script, "w") as f:
        f.write("\n".join(lines).replace("DUMP", os.path.join(folder, "")) + "\nquit\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [BINARY, "--headless", "--seed", "3", "--cheats", "--ads", ads, "--device-id", DEVICE, "--data-dir", folder,
           "--script", script, "--log-level", "error"]
    r = subprocess.run(cmd, env=env, timeout=300, capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        check(False, "the road with ads %s ran (exit %d)" % (ads, r.returncode))


def shown(d, kind, placement):
    return [r["result"] for r in d["ads"]["lastRequests"] if r["kind"] == kind and r["placement"] == placement]


def placements():
    to_match = ["wait 8", "dump DUMPhome.json", "click cardNight1", "wait 4", "dump DUMPmatch.json",
                "click btnChoosePipkin", "wait 0.6", "click Popup/ShopBoosterPopup/closeButton", "wait 1"]
    with tempfile.TemporaryDirectory() as d:
        # House: the start-up card closes at once; a banner on home, none in the match, one on the
        # revive offer and the defeat; the defeat's interstitial once a minute of game time has passed.
        road(d, "house", ["wait 0.5", "click btnCloseAd", *to_match, "key F12 down", "wait 0.1", "key F12 up",
                          "wait 2.2", "dump DUMPrevive.json", "click btnNoThanks", "wait 3", "dump DUMPlose.json",
                          "wait 45", "click continueButton", "wait 1.5", "dump DUMPcard.json", "wait 1",
                          "click btnCloseAd", "wait 5", "dump DUMPback.json"])
        home, match = dump(d, "home.json"), dump(d, "match.json")
        check(home["scene"] == "HomeScene" and home["ads"]["IsBannerShowing"], "house: home shows the banner")
        check(match["scene"] == "GamePlayMenu" and not match["ads"]["IsBannerShowing"], "and the match hides it")
        revive, lose = dump(d, "revive.json"), dump(d, "lose.json")
        check(revive["ui"]["Popup"] == ["Popup/RevivePopup"] and revive["ads"]["IsBannerShowing"],
              "the revive offer shows it")
        check(lose["ui"]["Popup"] == ["Popup/LosePopup"] and lose["ads"]["IsBannerShowing"], "the defeat shows it")
        card = dump(d, "card.json")
        check(shown(card, "interstitial", "Lose") == ["pending"] and card["ui"]["Popup"] == ["Popup/LosePopup"],
              "continue shows the Lose interstitial before leaving")
        back = dump(d, "back.json")
        check(back["scene"] == "HomeScene" and shown(back, "interstitial", "Lose") == ["shown"] and
              back["ads"]["IsBannerShowing"], "closed, home again with its banner")
        check(back["home"]["cards"][0]["losses"] == "1" and night1(back["progress"])["CountLoseNights"] == 1,
              "the loss shows on the night's card")

    with tempfile.TemporaryDirectory() as d:
        # House: the victory's interstitial on close, after no-thanks.
        road(d, "house", ["wait 0.5", "click btnCloseAd", *to_match, "key F11 down", "wait 0.1", "key F11 up",
                          "wait 4", "dump DUMPwin.json", "wait 45", "click noThanksButton", "wait 4",
                          "dump DUMPcard.json", "wait 1", "click btnCloseAd", "wait 5", "dump DUMPback.json"])
        check(not dump(d, "win.json")["ads"]["IsBannerShowing"], "house: the victory hides the banner")
        check(shown(dump(d, "card.json"), "interstitial", "Win") == ["pending"], "its close shows the Win interstitial")
        back = dump(d, "back.json")
        check(back["scene"] == "HomeScene" and back["progress"]["Coin"] == 150 and
              back["home"]["cards"][0]["wins"] == "1", "then home with the night's coins and the win on its card")

    with tempfile.TemporaryDirectory() as d:
        # Off: the same road shows no banner and no interstitial anywhere.
        road(d, "off", [*to_match, "key F12 down", "wait 0.1", "key F12 up", "wait 2.2", "dump DUMPrevive.json",
                        "click btnNoThanks", "wait 3", "dump DUMPlose.json", "wait 45", "click continueButton",
                        "wait 5", "dump DUMPback.json"])
        for name in ("home", "match", "revive", "lose", "back"):
            d_ = dump(d, name + ".json")
            check(not d_["ads"]["IsBannerShowing"] and
                  not any(r["result"] in ("shown", "pending") for r in d_["ads"]["lastRequests"]),
                  "off: no banner or interstitial at %s" % name)
        check(dump(d, "back.json")["scene"] == "HomeScene", "off: the defeat still leads home")


if __name__ == "__main__":
    main()
