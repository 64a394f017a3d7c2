#!/usr/bin/env python3
"""Autoplay from a plain start on the real binary: from a fresh data folder, each side plays a whole
night unattended, from the consent panel and home through the night's card, its first-time tutorial,
the choose screen and the booster shop to the result and back home, and the night's record counts it. Offers are declined,
or taken where the ads back end grants their videos."""
import json
import os
import subprocess
import sys
import tempfile
from harness import ENV, check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"


# side, seed, ads back end
CASES = [("survivor", 3, "house"), ("monster", 5, "house"), ("survivor", 4, "grant"), ("monster", 8, "grant")]

for side, seed, ads in CASES:
    name = "%s seed %d, ads %s" % (side, seed, ads)
    with tempfile.TemporaryDirectory() as d:
        dump = os.path.join(d, "end.json")
        cmd = [BINARY, "--headless", "--autoplay", side, "--seed", str(seed), "--ads", ads, "--data-dir",
               os.path.join(d, "data"), "--dump", dump, "--max-seconds", "400", "--log-level", "info"]
        r = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=600)
        check(r.returncode == 0, name + ": the run ends cleanly" + (r.stderr[-300:] if r.returncode else ""))
        with open(dump) as f:
            end = json.load(f)
        log = r.stdout + r.stderr
        results = end.get("autoplayResults", [])
        check(end["scene"] == "HomeScene" and len(results) == 1,
              name + ": one night played and home again (%s, %s)" % (end["scene"], results))
        check(end.get("autoplay") == side, name + ": the dump says which side is autoplayed")
        night1 = end["progress"]["ListNightGamePlayData"][0]
        counted = night1["CountWinNights"] if results[0] == "Win" else night1["CountLoseNights"]
        check(counted == 1, name + ": the night's record counts it")
        check("Autoplay: tapped cardNight1" in log and "Autoplay: chose the " + side in log,
              name + ": the night was started from its card and the side chosen on the choose screen")
        check("Autoplay: tutorial CarryHome" in log and "tutorial action failed" not in log,
              name + ": the first play's tutorial was played through")
        taken = "Autoplay: Popup/ShopBoosterPopup: tryButton" in log
        check(taken == (ads == "grant"), name + ": boosters taken only where videos are granted")
        declined = [w for w in ("btnNoThanks", "MoreTimePopup: closeButton", "WinPopup: noThanksButton") if w in log]
        accepted = [w for w in ("btnRevive", "getAdsButton", "WinPopup: rewardCoinButton") if w in log]
        check(not (accepted if ads != "grant" else declined),
              name + ": offers answered by the policy (declined %s, taken %s)" % (declined, accepted))
print("autoplay flow: all passed")
