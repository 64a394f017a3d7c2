#!/usr/bin/env python3
"""The browser build in headless Chromium, driven like the native game: the page is served on
127.0.0.1, a script is passed in its address and its dumps are read back through the page; touches
come from the DevTools protocol in real time.

Checks: the page reaches the home screen; a night starts and plays 10 s under injected touches that
move the player; the save survives a reload; the page's picture matches the native headless one of
the same seed and script; phone shapes fill the window and portrait shows the "turn your phone" card.
Prints the page's figures (first frame, frame times, download sizes).

    python3 tests/web/browser.py [NATIVE_BINARY]   (the page from build/web/, see scripts/web.sh)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import cdp  # noqa: E402
import png  # noqa: E402
from web_serve import serve  # noqa: E402
from harness import check, fail  # noqa: E402

PAGE = os.path.join(ROOT, "build", "web")
NATIVE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "debug", "nightgrab")
SEED = 7
STICK = (190, 540)  # the fixed stick's home at 1280 x 720
# The same steps for the page and the native run: consent, home (popups closed), the first night's
# card (its first tap plays the tutorial).
TO_HOME = """wait 6
screenshot consent
dump DIR/consent.json
click btnDeclineGDPR
wait 4
key Escape down
wait 0.1
key Escape up
wait 3
key Escape down
wait 0.1
key Escape up
wait 1
dump DIR/home.json
click cardNight1
wait 3
dump DIR/card.json
quit
"""
# A night played from its start: the role, the booster shop closed, 11 s under touches, then the tab
# hidden and shown again.
NIGHT = """wait 1
click btnChoosePipkin
wait 1
click Popup/ShopBoosterPopup/closeButton
wait 1.5
dump DIR/match.json
wait 5
dump DIR/mid.json
wait 7
dump DIR/night.json
wait 3
dump DIR/hidden.json
wait 2
dump DIR/hidden2.json
wait 3
dump DIR/shown.json
quit
"""
AFTER_RELOAD = """wait 9
dump DIR/again.json
quit
"""
# Remote configuration fetched by the page (the browser's fetch): the second night's price.
REMOTE = {"SelectModeConfig": {"DiamondUnlockNight": [0, 37, 50, 80, 100, 120, 150, 180, 200, 250]}}
# A picture of the same screen from the page and the native game differs by a little text
# layout and filtering, far less than another screen would.
MAX_DIFFERENCE = 12.0


class Page:
    def __init__(self, browser, port, scripts):
        self.b, self.port, self.scripts = browser, port, scripts

    def open(self, name, text, args=""):
        with open(os.path.join(self.scripts, name), "w", encoding="utf-8") as f:
            f.write(text.replace("DIR", "/run"))
        query = "script=/__run/%s&args=%s" % (name, (args + " --screenshot-dir /run/shots").replace(" ", "%20"))
        began = time.monotonic()
        self.b.navigate("http://127.0.0.1:%d/index.html?%s" % (self.port, query))
        self.b.wait_for("window.ngRun && window.ngRun.firstFrameAt", 90, "the first frame")
        return time.monotonic() - began

    def file(self, path, timeout=60, binary=False):
        self.b.wait_for("window.FS && FS.analyzePath(%s).exists" % json.dumps(path), timeout, path)
        return self.b.evaluate("ngReadFile(%s, %s)" % (json.dumps(path), "true" if binary else "false"))

    def dump(self, name, timeout=60):
        return json.loads(self.file("/run/%s.json" % name, timeout))

    def ended(self, timeout=60):
        self.b.wait_for("window.ngRun.done", timeout, "the end of the run")
        return self.b.evaluate("window.ngRun.exitCode")

    def failed(self):
        return self.b.evaluate("document.getElementById('failed').style.display === 'flex' && "
                               "document.getElementById('why').textContent")


def play_with_touches(page):
    """Holds the stick while the night runs in real time: a push right, then small steps around
    the start (a long walk may meet the monster); hides the tab once the night has been dumped."""
    x, y = STICK
    b = page.b
    b.touch("touchStart", [(1, x, y)])
    for i in range(1, 11):
        b.touch("touchMove", [(1, x + 12 * i, y)])
        time.sleep(0.05)
    time.sleep(1.0)
    for dx, dy in ((0, 0), (0, -110), (0, 0), (0, 110), (0, 0)):
        b.touch("touchMove", [(1, x + dx, y + dy)])
        time.sleep(0.6)
    page.file("/run/night.json", timeout=30)
    set_hidden(b, True)  # at once: the script dumps the hidden night 3 s later
    b.touch("touchEnd", [])


def set_hidden(browser, hidden):
    """What the page sees when its tab is hidden or shown (headless Chromium never hides it)."""
    browser.evaluate("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                     "Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange')); true"
                     % ("true" if hidden else "false", "hidden" if hidden else "visible"))


def native_picture(folder):
    if not os.access(NATIVE, os.X_OK):
        return None
    script = os.path.join(folder, "native.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write(TO_HOME.split("dump DIR/consent.json")[0].replace("DIR", folder) + "quit\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([NATIVE, "--headless", "--data-dir", os.path.join(folder, "data"), "--seed", str(SEED),
                    "--script", script, "--screenshot-dir", folder, "--log-level", "error"],
                   env=env, check=True, timeout=120)
    with open(os.path.join(folder, "consent.png"), "rb") as f:
        return png.read(f.read())


def sizes():
    out = {}
    for name in ("nightgrab.wasm", "nightgrab.js", "nightgrab.data", "nightgrab.data.js", "index.html"):
        with open(os.path.join(PAGE, name), "rb") as f:
            raw = f.read()
        import gzip
        entry = {"raw": len(raw), "gzip": len(gzip.compress(raw, 9))}
        if shutil.which("brotli"):
            entry["brotli"] = len(subprocess.run(["brotli", "-c", "-q", "11"], input=raw, capture_output=True,
                                                 check=True).stdout)
        out[name] = entry
    return out


def main():
    if not cdp.find_chromium():
        print("browser test skipped: no Chromium (bash scripts/install-deps.sh installs it)")
        return
    if not os.path.exists(os.path.join(PAGE, "nightgrab.wasm")):
        print("browser test skipped: no browser build in build/web (bash scripts/web.sh)")
        return
    scripts = tempfile.mkdtemp(prefix="ng-web-")
    server, port = serve(PAGE, mounts={"/__run/": scripts})
    browser = cdp.Browser(1280, 720)
    page = Page(browser, port, scripts)
    figures = {}
    try:
        figures["cold_first_frame_s"] = page.open("home.script", TO_HOME, "--seed %d" % SEED)
        consent = page.dump("consent")
        check(consent["scene"] == "SplashScene", "the page opens on the splash and its consent panel")
        home = page.dump("home", timeout=30)
        check(home["scene"] == "HomeScene" and home["ui"]["Menu"] == ["MainUI/HomeMenu"] and
              len(home["home"]["cards"]) == 10, "the home screen appears with its ten night cards")
        card = page.dump("card", timeout=30)
        check(card["scene"] == "TutorialScene", "the first night's card plays its tutorial the first time")
        check(page.ended() == 0, "the home script ran to its end in the page")
        shot = png.read(__import__("base64").b64decode(page.file("/run/shots/consent.png", binary=True)))

        page.open("night.script", NIGHT, "--seed %d --scene GamePlayMenu --night 1" % SEED)
        match = page.dump("match", timeout=60)
        check(match["scene"] == "GamePlayMenu" and "match" in match, "a night starts")
        before = match["listCharacter"][0]
        browser.page("Runtime.evaluate", expression="Module._ng_web_frame_reset()")
        play_with_touches(page)
        mid, night = page.dump("mid"), page.dump("night")
        stick = mid["controls"]["joystick"]
        check(stick["held"], "an injected touch holds the stick")
        after = mid["listCharacter"][0]
        moved = ((after["x"] - before["x"]) ** 2 + (after["y"] - before["y"]) ** 2) ** 0.5
        check(moved > 1.0, "the player moved %.1f units under the touches" % moved)
        played = match["currentTimeCountdown"] - night["currentTimeCountdown"]
        check(night["scene"] == "GamePlayMenu" and not night["match"]["isLose"] and played > 9.5,
              "the night played %.1f s of its clock" % played)
        figures["frames"] = browser.evaluate("Module._ng_web_frame_count()")
        figures["frame_p50_ms"] = browser.evaluate("Module._ng_web_frame_ms(0.5)")
        figures["frame_p99_ms"] = browser.evaluate("Module._ng_web_frame_ms(0.99)")
        # The tab hidden (as a phone's app switch) pauses the night; shown again, it goes on.
        hidden = page.dump("hidden", timeout=30)
        audio = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ''")
        hidden2 = page.dump("hidden2", timeout=30)
        set_hidden(browser, False)
        shown = page.dump("shown", timeout=30)
        check(hidden2["currentTimeCountdown"] == hidden["currentTimeCountdown"] and audio == "suspended",
              "a hidden tab pauses the night's clock and suspends the sound")
        check(shown["currentTimeCountdown"] < hidden2["currentTimeCountdown"], "shown again, the night goes on")
        check(page.ended() == 0, "the night's script ran to its end in the page")

        check(png.brightness(shot) > 10, "the page's own screenshot is not black")
        native = native_picture(scripts)
        if native is None:
            print("picture comparison skipped: no native binary at", NATIVE)
        else:
            diff = png.difference(shot, native)
            figures["picture_difference"] = round(diff, 2)
            check(diff < MAX_DIFFERENCE, "the page's consent screen matches the native one (mean difference %.1f)"
                  % diff)

        saved_before = night["progress"]
        with open(os.path.join(scripts, "remote.json"), "w", encoding="utf-8") as f:
            json.dump(REMOTE, f)
        remote = "http://127.0.0.1:%d/__run/remote.json" % port
        figures["warm_first_frame_s"] = page.open("again.script", AFTER_RELOAD,
                                                  "--seed %d --remote-config %s" % (SEED, remote))
        again = page.dump("again", timeout=30)
        check(again["progress"]["GDPRShowed"] and saved_before["GDPRShowed"] and
              again["progress"]["ListNightGamePlayData"][0]["FirstPlayNights"],
              "the save survives reloads (the consent answer and the first night played)")
        check(again["scene"] == "HomeScene" and again["home"]["cards"][1]["price"] == 37,
              "remote configuration comes through the browser's fetch (the second night costs 37)")
        page.ended()

        # Phone shapes: landscape fills the window; portrait asks to turn the phone.
        for w, h in ((844, 390), (1280, 720)):
            browser.resize(w, h, mobile=True)
            time.sleep(1)
            canvas = browser.evaluate("[document.getElementById('canvas').clientWidth, "
                                      "document.getElementById('canvas').clientHeight]")
            turn = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
            check(canvas == [w, h] and turn == "none", "%dx%d: the canvas fills the window, no card" % (w, h))
        browser.resize(390, 844, mobile=True)
        time.sleep(0.5)
        check(browser.evaluate("getComputedStyle(document.getElementById('turn')).display") == "flex",
              "a phone held upright shows the turn-your-phone card")
        why = page.failed()
        check(not why, "the page never showed its failure card")
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(scripts, ignore_errors=True)
    figures["download"] = sizes()
    print("figures:", json.dumps(figures))


if __name__ == "__main__":
    main()
