#!/usr/bin/env python3
"""The meta game as a player meets it, driven on the real binary with --clock, scripts and dumps:
the first profile, settings that persist and mute what they name, the pause menu of a night and
its road home, a week of the daily calendar (skins on days 3, 5, 7, once a day, then again), the
wheel's free spin and its timer, its prizes over a thousand spins against their weights, the skin
shop's prices and refusals, the new-skin offer of every third victory, and the haptics of a night."""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_interop import MAIN, scramble, write_set  # noqa: E402
from harness import check, fail

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
DEVICE = "meta-flow-device"
HOME_WAIT = 8  # splash 3 s + 2 s, then the curtain
START = "2027-03-01T10:00"
DEFAULTS = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "config",
                                       "remote_defaults.json"), encoding="utf-8"))


def run(folder, lines, clock=START, *extra):
    script = os.path.join(folder, "run.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    dump = os.path.join(folder, "dump.json")
    cmd = [BINARY, "--headless", "--data-dir", folder, "--device-id", DEVICE, "--script", script, "--dump", dump,
           "--log-level", "error", "--clock", clock, *extra]
    done = subprocess.run(cmd, timeout=300, capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stdout[-3000:], done.stderr[-3000:])
        fail("the run's script failed (exit %d)" % done.returncode)
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def saved(folder):
    with open(os.path.join(folder, MAIN), "rb") as f:
        plain = json.loads(scramble(f.read(), DEVICE).decode("utf-8"))
    return json.loads(plain["_values"][plain["_keys"].index("GameDataSave")])


# A player who has played before: no profile popup, no consent, the calendar not due on the first day.
BASE_RECORD = {"FirstOpen": True, "FirstPlay": True, "GDPRShowed": True, "firstDay": 1, "CountGamePlay": 3,
               "CurrentLevel": 1, "LevelUnlocked": 1}


def seed(folder, **fields):
    write_set(folder, MAIN, {"GameDataSave": dict(BASE_RECORD, **fields)}, DEVICE)


def close_popups():
    return ["key Escape down", "wait 0.1", "key Escape up", "wait 0.6"]


def settings_persist_and_mute():
    with tempfile.TemporaryDirectory() as d:
        seed(d, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        run(d, ["wait %d" % HOME_WAIT, "expect ui.Popup.length 0", "click settingButton", "wait 0.6",
                "expect popups.SettingPopup.isSelectModeSetting true", "expect popups.SettingPopup.music true",
                "click musicToggle", "click soundToggle", "click vibrateToggle", "wait 0.2",
                "dump %s" % os.path.join(d, "off.json"), "click inputField",
                "key Backspace down", "key Backspace up", "type Moth", "key Return down", "key Return up",
                "wait 0.2", "click closeBtn", "wait 0.6", "quit"])
        off = load(os.path.join(d, "off.json"))
        s = off["popups"]["SettingPopup"]
        check(not s["music"] and not s["sound"] and not s["vibrate"], "the three switches turn off")
        check(not off["progress"]["Music"] and not off["progress"]["SoundFX"] and not off["progress"]["Vibrate"],
              "and are saved at once")
        audio = off["feedback"]["audio"]
        check(audio["groupsDb"]["Music"] == -80 and audio["music"]["playing"] and audio["music"]["gain"] == 0,
              "music off silences the music group at once")
        check(audio["groupsDb"]["SoundFX"] == -80 and audio["recent"][-1]["clip"].startswith("button") and
              audio["recent"][-1]["gain"] == 0, "sound off silences the clicks")
        record = saved(d)
        check(record["PlayerName"].endswith("Moth") and len(record["PlayerName"]) > 4, "a typed name is saved")
        dump = run(d, ["wait %d" % HOME_WAIT, "click settingButton", "wait 0.6", "quit"])
        s = dump["popups"]["SettingPopup"]
        check(not s["music"] and not s["sound"] and not s["vibrate"], "the switches read the same in the next run")
        check(s["playerName"] == record["PlayerName"], "and so does the name")
        audio = dump["feedback"]["audio"]
        check(audio["groupsDb"]["Music"] == -80 and audio["groupsDb"]["SoundFX"] == -80 and
              all(x["gain"] == 0 for x in audio["recent"]), "and the next run starts silent")
        # Back on: the music is heard again, and so are the clicks.
        dump = run(d, ["wait %d" % HOME_WAIT, "click settingButton", "wait 0.6", "click musicToggle", "wait 0.5",
                       "click soundToggle", "click closeBtn", "wait 0.6", "quit"])
        audio = dump["feedback"]["audio"]
        check(audio["music"]["gain"] == 1 and audio["recent"][-1]["clip"].startswith("button") and
              audio["recent"][-1]["gain"] == 1, "switched on again, music and clicks are heard")


def pause_menu_and_quit():
    with tempfile.TemporaryDirectory() as d:
        seed(d)
        lines = ["wait 1", "click btnChoosePipkin", "wait 1", "click closeButton", "wait 2",
                 "click settingButton", "wait 0.5", "dump %s" % os.path.join(d, "a.json"), "wait 3",
                 "dump %s" % os.path.join(d, "b.json"), "click resumeButton", "wait 2",
                 "dump %s" % os.path.join(d, "c.json"), "click settingButton", "wait 0.5", "click homeButton",
                 "wait 6", "quit"]
        dump = run(d, lines, START, "--scene", "GamePlayMenu", "--night", "1")
        a, b, c = (load(os.path.join(d, n + ".json")) for n in "abc")
        check(a["popups"]["SettingPopup"]["pausing"] and not a["popups"]["SettingPopup"]["isSelectModeSetting"],
              "the HUD's settings open the pause form")
        check(a["currentTimeCountdown"] == b["currentTimeCountdown"], "the clock stands still while paused")
        pa = [(m["x"], m["y"]) for m in a["listMonster"]]
        pb = [(m["x"], m["y"]) for m in b["listMonster"]]
        check(pa == pb, "and so does the monster")
        check(c["currentTimeCountdown"] < b["currentTimeCountdown"], "resume lets the night run again")
        check(dump["scene"] == "HomeScene", "the home button leaves the night for home")
        check(any(n["modeGameType"] == 0 and n["FirstQuitNights"] for n in dump["progress"]["ListNightGamePlayData"]),
              "and the quit is recorded")


def daily_week():
    cfg = DEFAULTS["DailyRewardConfig"]
    with tempfile.TemporaryDirectory() as d:
        seed(d)
        coins = diamonds = 0
        days = ["2027-03-%02dT10:00" % day for day in range(1, 9)]
        for i, clock in enumerate(days[:7]):
            dump = run(d, ["wait %d" % HOME_WAIT, "expect ui.Popup [\"Popup/DailyRewardPopup\"]",
                           "expect popups.DailyRewardPopup.day %d" % (i + 1), "wait 2.2",
                           "dump %s" % os.path.join(d, "open.json"),
                           "click claim" if i in (2, 4) else "click noThanks", "wait 1", "quit"], clock)
            opened = load(os.path.join(d, "open.json"))["popups"]["DailyRewardPopup"]
            check(opened["claimeds"] == [k < i for k in range(7)], "day %d: the days before show claimed" % (i + 1))
            p = dump["progress"]
            if i == 0:
                diamonds += cfg["DailyGiftDay1"]
            elif i in (1, 3):
                coins += cfg["DailyGiftDay%d" % (i + 1)]
            elif i == 5:
                diamonds += cfg["DailyGiftDay6"]
            elif i == 6:
                coins += cfg["DailyGiftDay7"]
                diamonds += cfg["DiamonDay7"]
            check(p["Coin"] == coins and p["Diamond"] == diamonds, "day %d pays its reward" % (i + 1))
            if i in (2, 4, 6):
                skin = cfg["DailySkinDay%d" % (i + 1)]
                check(skin in p["listSkinUnlocked"] and p["skinSelectedID"] == skin, "day %d gives its skin" % (i + 1))
            # The same day again: nothing opens, nothing pays.
            again = run(d, ["wait %d" % HOME_WAIT, "quit"], clock.replace("10:00", "18:00"))
            check(again["ui"]["Popup"] == [] and again["progress"]["Coin"] == coins, "day %d pays once" % (i + 1))
        back = run(d, ["wait %d" % HOME_WAIT, "quit"], "2027-02-20T10:00")
        check(back["ui"]["Popup"] == [] and not back["clock"]["canClaimDaily"], "a clock set back pays nothing")
        dump = run(d, ["wait %d" % HOME_WAIT, "expect ui.Popup [\"Popup/DailyRewardPopup\"]",
                       "expect popups.DailyRewardPopup.day 1", "expect popups.DailyRewardPopup.claimeds.0 false",
                       "quit"], days[7])
        check(dump["progress"]["indexOfDayDaily"] == 0, "the eighth day starts the calendar again")


def spin_wheel():
    spin = DEFAULTS["SpinConfig"]
    with tempfile.TemporaryDirectory() as d:
        seed(d, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        run(d, ["wait %d" % HOME_WAIT, "click spinButton", "wait 1", "expect popups.SpinPopup.isFreeSpin true",
                "expect popups.SpinPopup.notifText 准备好了", "click Popup/SpinPopup/spinButton", "wait 9",
                "expect popups.SpinPopup.rewardShowing true", "dump %s" % os.path.join(d, "prize.json"),
                "wait 3.2", "quit"])
        prize = load(os.path.join(d, "prize.json"))["popups"]["SpinPopup"]
        check(prize["pieceUnderPointer"] == prize["pieceIndex"], "the wheel stops with the prize under the pointer")
        check(len(prize["prizes"]) == len(spin["ListPercentageSpin"]) and
              [p["rate"] for p in prize["prizes"]] == spin["ListPercentageSpin"], "the dump lists the pieces and weights")
        later = run(d, ["wait %d" % HOME_WAIT, "click spinButton", "wait 1", "quit"], "2027-03-01T12:00")
        w = later["popups"]["SpinPopup"]
        check(not w["isFreeSpin"] and w["spinAdsButton"] and not w["spinButton"], "two hours later the spin costs an ad")
        check(w["notifText"].startswith("免费旋转在\n0") and abs(w["timeRemaining"] - (spin["TimeResetSpin"] - 2) * 3600) < 60,
              "and the notice counts down to the next free one")
        free = run(d, ["wait %d" % HOME_WAIT, "click spinButton", "wait 1", "quit"],
                   "2027-03-01T%02d:01" % (10 + spin["TimeResetSpin"]))
        check(free["popups"]["SpinPopup"]["isFreeSpin"], "after its hours the free spin is back")


def skin_shop():
    skins = DEFAULTS["SkinConfig"]
    with tempfile.TemporaryDirectory() as d:
        seed(d, Coin=5000, Diamond=100, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        price = skins["ListPirceRandom"][0]
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click tab2", "wait 0.3",
                       "expect popups.SkinPopup.coinRandom %d" % price, "click randomButton", "wait 3", "quit"])
        p = dump["progress"]
        check(p["Coin"] == 5000 - price, "the coin roulette takes exactly its price")
        check(p["skinSelectedID"] in skins["ListSkinRandompage3"] and p["skinSelectedID"] in p["listSkinUnlocked"],
              "and equips a skin of the coin page")
        check(dump["popups"]["SkinPopup"]["coinRandom"] == skins["ListPirceRandom"][1], "the next roulette costs more")
        dprice = skins["ListPriceRandomDiamond"][0]
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click tab1", "wait 0.3",
                       "click randomDiamondButton", "wait 3", "quit"])
        p = dump["progress"]
        check(p["Diamond"] == 100 - dprice and p["skinSelectedID"] in skins["ListSkinRandompage2"],
              "the diamond roulette takes exactly its price and equips a skin of its page")
        seed(d, Coin=1, Diamond=1, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click tab2", "wait 0.3",
                       "click randomButton", "wait 1", "quit"])
        check(dump["ui"]["Popup"][-1] == "Popup/NotEnoughCoinPopup" and dump["progress"]["Coin"] == 1,
              "a coin short opens the not-enough popup and takes nothing")


def first_profile():
    with tempfile.TemporaryDirectory() as d:
        # The very first launch answers the consent panel on the splash, then home asks for a name.
        dump = run(d, ["wait 6", "expect scene SplashScene", "click btnAcceptGDPR", "wait %d" % (HOME_WAIT - 3),
                       "dump %s" % os.path.join(d, "first.json"), "quit"])
        first = load(os.path.join(d, "first.json"))
        check(first["scene"] == "HomeScene" and first["ui"]["Popup"][:1] == ["Popup/FirstEditProfilePopup"],
              "after the consent panel the first home visit asks for a name")
        check(dump["progress"]["FirstPlay"] and dump["progress"]["firstDay"] == 60,
              "the first home visit stamps the first day")


def wheel_weights():
    # 1,000 spins of the running wheel, four games at once, each spin dumped while its prize shows.
    spin = DEFAULTS["SpinConfig"]
    weights = spin["ListPercentageSpin"]
    games, per_game = 4, 250

    def play(seed):
        with tempfile.TemporaryDirectory() as d:
            return play_in(d, seed)

    def play_in(d, seed):
        seed_record = {"TimeSpin": "2027-03-01 09:00:00", "dayClamReward": 60, "dayClamRewardDate": 20878,
                       "indexOfDayDaily": 1}
        write_set(d, MAIN, {"GameDataSave": dict(BASE_RECORD, **seed_record)}, DEVICE)
        lines = ["wait %d" % HOME_WAIT, "click spinButton", "wait 1"]
        for i in range(per_game):
            lines += ["click spinAdsButton", "wait 8.2", "dump %s" % os.path.join(d, "spin%03d.json" % i),
                      "click ${popups.SpinPopup.prizeButtons.0}", "wait 0.1"]
        lines.append("quit")
        run(d, lines, START, "--ads", "grant", "--seed", str(seed))
        out = []
        for i in range(per_game):
            w = load(os.path.join(d, "spin%03d.json" % i))["popups"]["SpinPopup"]
            out.append((w["pieceIndex"], w["pieceUnderPointer"]))
        return out

    with ThreadPoolExecutor(games) as pool:
        results = [r for game in pool.map(play, range(11, 11 + games)) for r in game]
    check(len(results) == games * per_game, "%d spins of the running wheel" % len(results))
    check(all(index == under for index, under in results), "every spin stops with its prize under the pointer")
    seen = [0] * len(weights)
    for index, _ in results:
        seen[index] += 1
    total = sum(weights)
    chi = sum((seen[i] - len(results) * w / total) ** 2 / (len(results) * w / total) for i, w in enumerate(weights))
    # 8 pieces, 7 degrees of freedom: 24.32 is the 0.1 % point.
    print("pieces won:", seen, "chi-square %.2f" % chi)
    check(chi < 24.32, "the prizes follow the weights (chi-square %.2f < 24.32)" % chi)


def free_spin_while_open():
    # The wheel open across the end of the wait: its countdown frees the spin by itself.
    hours = DEFAULTS["SpinConfig"]["TimeResetSpin"]
    with tempfile.TemporaryDirectory() as d:
        seed(d, TimeSpin="2027-03-01 09:59:00", dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        run(d, ["wait %d" % HOME_WAIT, "click spinButton", "wait 1", "expect popups.SpinPopup.isFreeSpin false",
                "clock +%dh" % hours, "wait 1.2", "expect popups.SpinPopup.isFreeSpin true",
                "expect popups.SpinPopup.notifText 准备好了", "expect popups.SpinPopup.spinButton true", "quit"])
        # The clock set back a day: the wait is one period from now, and it counts down.
        seed(d, TimeSpin="2027-03-01 10:00:00", dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        dump = run(d, ["wait %d" % HOME_WAIT, "click spinButton", "wait 3", "quit"], "2027-02-28T10:00")
        w = dump["popups"]["SpinPopup"]
        check(not w["isFreeSpin"] and hours * 3600 - 5 < w["timeRemaining"] < hours * 3600,
              "a clock set back waits one period from now and counts down")
        check(saved(d)["TimeSpin"].startswith("2027-02-28 10:00"), "the stamp moves back with the clock")


def skin_unlocks():
    skins = DEFAULTS["SkinConfig"]
    page = skins["ListSkinRandompage1"]
    with tempfile.TemporaryDirectory() as d:
        # A direct unlock for diamonds takes exactly its price and equips the skin tried on.
        seed(d, Diamond=skins["DiamondUnlockSkin"] + 7, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click item1", "wait 0.3",
                       "expect popups.SkinPopup.selectedSkin %d" % page[1], "click unlockDiamondButton", "wait 0.5",
                       "quit"])
        p = dump["progress"]
        check(p["Diamond"] == 7 and page[1] in p["listSkinUnlocked"] and p["skinSelectedID"] == page[1],
              "a diamond unlock takes exactly its price and equips the skin")
        # Short of diamonds: the not-enough popup in its diamond form, nothing taken.
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click item2", "wait 0.3",
                       "click unlockDiamondButton", "wait 1", "quit"])
        check(dump["ui"]["Popup"][-1] == "Popup/NotEnoughCoinPopup" and dump["progress"]["Diamond"] == 7 and
              page[2] not in dump["progress"]["listSkinUnlocked"], "a diamond short opens the not-enough popup")
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click tab1", "wait 0.3",
                       "click randomDiamondButton", "wait 1", "quit"])
        check(dump["ui"]["Popup"][-1] == "Popup/NotEnoughCoinPopup" and dump["progress"]["Diamond"] == 7,
              "and so does a diamond roulette")
        # Videos towards a skin of the ads page: the bar counts them, the last one unlocks and equips it.
        item = max(range(len(page)), key=lambda i: skins["SkinProgress"][page[i]])
        need = skins["SkinProgress"][page[item]]
        lines = ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click item%d" % item, "wait 0.3"]
        for i in range(need - 1):
            lines += ["click adsGetButton", "wait 0.3", "expect popups.SkinPopup.progressText %d/%d" % (i + 1, need)]
        lines += ["click adsGetButton", "wait 0.3", "quit"]
        p = run(d, lines, START, "--ads", "grant")["progress"]
        check(page[item] in p["listSkinUnlocked"] and p["skinSelectedID"] == page[item],
              "%d videos unlock and equip a skin that needs %d" % (need, need))


def remote(folder, doc):
    # A remote configuration document of our own, served from a file.
    path = os.path.join(folder, "remote.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)
    return ("--remote-config", "file://" + path)


def prices_from_remote():
    # Prices and weights are the remote record's, not the bundled ones.
    with tempfile.TemporaryDirectory() as d:
        seed(d, Coin=1000, Diamond=30, dayClamReward=60, dayClamRewardDate=20878, indexOfDayDaily=1)
        doc = {"SkinConfig": {"ListPirceRandom": [123, 321], "DiamondUnlockSkin": 17},
               "SpinConfig": {"ListPercentageSpin": [0, 0, 0, 0, 0, 0, 0, 1]}}
        dump = run(d, ["wait %d" % HOME_WAIT, "click skinShopButton", "wait 1", "click item1", "wait 0.3",
                       "click unlockDiamondButton", "wait 0.3", "click tab2", "wait 0.3",
                       "expect popups.SkinPopup.coinRandom 123", "click randomButton", "wait 3",
                       "expect popups.SkinPopup.coinRandom 321", "click closeButton", "wait 1", "click spinButton",
                       "wait 1", "click Popup/SpinPopup/spinButton", "wait 8.5",
                       "expect popups.SpinPopup.pieceIndex 7", "quit"], START, *remote(d, doc))
        p = dump["progress"]
        check(p["Coin"] == 1000 - 123 and p["Diamond"] == 30 - 17,
              "the shop charges the remote record's prices, and the wheel draws by its weights")


def win_night(folder, record):
    write_set(folder, MAIN, {"GameDataSave": record}, DEVICE)
    return run(folder, ["wait 1", "click btnChoosePipkin", "wait 1", "click closeButton", "wait 2",
                        "key F11 down", "key F11 up", "wait 8", "quit"], START,
               "--scene", "GamePlayMenu", "--night", "1", "--cheats", "--ads", "grant")


def new_skin_offer():
    with tempfile.TemporaryDirectory() as d:
        record = dict(BASE_RECORD)
        for victory in (1, 2, 3):
            dump = win_night(d, record)
            record = saved(d)
            offered = "Popup/NewSkinPopup" in dump["ui"]["Popup"]
            check(offered == (victory == 3), "victory %d %s the new-skin offer" % (victory, "opens" if victory == 3
                                                                                  else "does not open"))
        offer = dump["popups"]["NewSkinPopup"]["idSkin"]
        check(offer >= 0 and offer not in record["listSkinUnlocked"], "it offers a locked skin")
        check(record["ListIdSkinVictoryProgressDisplayed"] == [offer], "and remembers it was offered")
        # Taking it for a video unlocks and equips it.
        write_set(d, MAIN, {"GameDataSave": dict(record, ProgressSkinVictoryCurrentCount=2)}, DEVICE)
        dump = run(d, ["wait 1", "click btnChoosePipkin", "wait 1", "click closeButton", "wait 2",
                       "key F11 down", "key F11 up", "wait 8", "click getAdsButton", "wait 1.5", "quit"], START,
                   "--scene", "GamePlayMenu", "--night", "1", "--cheats", "--ads", "grant")
        p = dump["progress"]
        taken = p["skinSelectedID"]
        check(taken in p["listSkinUnlocked"] and taken != 0 and "Popup/NewSkinPopup" not in dump["ui"]["Popup"],
              "the offer's video unlocks and equips its skin")


def haptics_of_a_night():
    # Played as a monster on the third night, the bots are still at the machines in the last seconds.
    night = ["wait 1", "click btnChooseGrabboMonster", "wait 1", "click closeButton", "wait 37"]
    match = ("--scene", "GamePlayMenu", "--night", "3", "--seed", "5")
    with tempfile.TemporaryDirectory() as d:
        seed(d, LevelUnlocked=3)
        late = run(d, night + ["quit"], START, *match, "--log-level", "debug")
        check(late["currentTimeCountdown"] < 10 and late["ui"]["Popup"] == [], "the night reaches its last seconds")
        warn = late["feedback"]["haptics"]["recent"]
        check(not late["feedback"]["haptics"]["device"] and len(warn) >= 2 and
              all(h == {"type": "MediumImpact", "result": "no_device"} for h in warn),
              "each of the last ten seconds asks for a medium impact (logged, without a device)")
        check(sum(s["clip"].startswith("WarningTime") for s in late["feedback"]["audio"]["recent"]) >= 2,
              "with the warning sound")
        seed(d, LevelUnlocked=3, Vibrate=False)
        off = run(d, night + ["quit"], START, *match)["feedback"]["haptics"]["recent"]
        check(off and all(h["result"] == "off" for h in off), "with vibration off no haptic plays")
    with tempfile.TemporaryDirectory() as d:
        seed(d)
        dump = run(d, ["wait 1", "click btnChoosePipkin", "wait 1", "click closeButton", "wait 1",
                       "key F12 down", "key F12 up", "wait 0.5", "quit"], START,
                   "--scene", "GamePlayMenu", "--night", "1", "--cheats")
        check(dump["feedback"]["haptics"]["recent"][-1]["type"] == "MediumImpact", "being caught is felt")
    with tempfile.TemporaryDirectory() as d:
        # The victory popup's arrow: a medium impact at every slot it enters.
        dump = win_night(d, dict(BASE_RECORD))
        steps = [h for h in dump["feedback"]["haptics"]["recent"] if h["type"] == "MediumImpact"]
        check(len(steps) >= 3, "the victory arrow's slots are felt (%d impacts)" % len(steps))


def main():
    first_profile()
    settings_persist_and_mute()
    pause_menu_and_quit()
    daily_week()
    spin_wheel()
    free_spin_while_open()
    wheel_weights()
    skin_shop()
    skin_unlocks()
    prices_from_remote()
    new_skin_offer()
    haptics_of_a_night()
    print("meta flow: all checks passed")


if __name__ == "__main__":
    main()
