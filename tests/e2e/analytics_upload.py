#!/usr/bin/env python3
"""Analytics, connectivity and cross-promotion on the real binary, against servers of its own on
127.0.0.1 (no other network):
- a scripted session (home, the daily reward, a night won, the victory popup, the skin shop) leaves
  its events with their parameters, in order, in the local file, and an HTTP endpoint receives the
  same events in batches; the report tool reads the file;
- the endpoint stopped mid-session: the no-internet popup pauses the match; the game quits with the
  events waiting on disk; the next run delivers every event exactly once, and when the endpoint
  goes away and comes back mid-match, the match stands still under the popup and resumes after it;
- with house ads and no endpoint nothing is probed and play never blocks; an endpoint that hangs, or
  answers 100 MB, never stalls a frame nor the exit;
- a remote configuration served locally with two promoted games shows their pictures (screenshots
  written to $NG_E2E_SHOTS when set), and one with a broken picture still shows the other.
Runs that act on the servers while the game runs use NG_REAL_TIME=1 (headless frames at wall-clock
pace); the script's dumps tell the test when to stop or start a server."""
import collections
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import ENV, check, fail  # noqa: E402
from save_interop import MAIN, write_set  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEVICE = "analytics-device"
MATCH_START = ["wait 1", "click btnChoosePipkin", "wait 0.6", "click Popup/ShopBoosterPopup/closeButton", "wait 1"]
WIN = ["key F11 down", "wait 0.1", "key F11 up", "wait 4"]


# ---- servers ---------------------------------------------------------------------------------------

class Endpoint:
    """An HTTP server on a fixed loopback port that can be stopped and started again. POSTs are
    analytics batches (recorded); GETs are probes, the remote configuration or pictures (`files`).
    mode "hang": never answers; "huge": answers 200 with a 100 MB body."""

    def __init__(self, port=0, mode="ok"):
        self.port = port or free_port()
        self.mode = mode
        self.files = {}
        self.batches = []
        self.gets = []
        self.posts = 0
        self.lock = threading.Lock()
        self.release = threading.Event()  # ends hanging answers
        self.server = None

    def url(self, path="/events"):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def start(self):
        """Listens (again) on its port; what it received before stays recorded."""
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_POST(self):  # noqa: N802 (the server's naming)
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                with outer.lock:
                    outer.posts += 1
                if outer.mode == "hang":
                    outer.release.wait(60)
                    return
                with outer.lock:
                    outer.batches.append(json.loads(body))
                self.answer(200, b"{}", "application/json")

            def do_GET(self):  # noqa: N802
                with outer.lock:
                    outer.gets.append(self.path)
                if outer.mode == "hang":
                    outer.release.wait(60)
                    return
                if self.path in outer.files:
                    self.answer(200, outer.files[self.path], "application/octet-stream")
                else:
                    self.answer(200, b"ok", "text/plain")

            def answer(self, status, body, kind):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                if outer.mode == "huge":
                    size = 100 << 20
                    self.send_header("Content-Length", str(size))
                    self.end_headers()
                    chunk = b"x" * (1 << 20)
                    try:
                        for _ in range(size // len(chunk)):
                            self.wfile.write(chunk)
                    except OSError:
                        pass  # the game hung up once it had read enough
                    return
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()  # connections are refused from here on
            self.server = None

    def events(self):
        with self.lock:
            return [e for b in self.batches for e in b["events"]]


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# ---- the game --------------------------------------------------------------------------------------

def returning_player(folder):
    """A player who has played night 1 before: no consent panel, no profile popup, no tutorial."""
    record = {"FirstOpen": True, "FirstPlay": True, "GDPRShowed": True, "firstDay": 1, "CountGamePlay": 3,
              "ListNightGamePlayData": [{"modeGameType": 0, "NightUnlocked": True, "FirstPlayNights": True}]}
    write_set(folder, MAIN, {"GameDataSave": record}, DEVICE)


class Run:
    """One run of the game with a script; `on_dump` is called with the name of every dump the script
    writes, while the game goes on."""

    def __init__(self, folder, lines, *extra, real_time=False, on_dump=None, max_seconds=120, frame_times=None):
        self.folder = folder
        script = os.path.join(folder, "run.script")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(l.replace("DUMP/", folder + "/") for l in lines) + "\n")
        env = dict(ENV)
        if real_time:
            env["NG_REAL_TIME"] = "1"
        if frame_times:
            env["NG_FRAME_TIMES"] = frame_times
        cmd = [BINARY, "--headless", "--seed", "3", "--cheats", "--data-dir", folder, "--device-id", DEVICE,
               "--script", script, "--clock", "2027-03-01T10:00", "--max-seconds", str(max_seconds),
               "--log-level", "info", *extra]
        began = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        out = []
        reader = threading.Thread(target=lambda: out.extend(proc.stdout), daemon=True)
        reader.start()
        seen = set()
        while proc.poll() is None:
            if on_dump:
                for name in sorted(n for n in os.listdir(folder) if n.endswith(".json") and n not in seen):
                    seen.add(name)
                    on_dump(name)
            time.sleep(0.05)
        reader.join(5)
        self.seconds = time.monotonic() - began
        self.log = "".join(out)
        if proc.returncode != 0:
            print(self.log[-4000:])
            fail("the run's script failed (exit %d)" % proc.returncode)


def load(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)


def local_events(folder):
    with open(os.path.join(folder, "analytics", "events.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def outbox_events(folder):
    box = os.path.join(folder, "analytics", "outbox")
    n = 0
    for name in os.listdir(box) if os.path.isdir(box) else []:
        if name.endswith(".json"):
            with open(os.path.join(box, name), encoding="utf-8") as f:
                n += len(json.load(f)["events"])
    return n


def counted(events):
    return collections.Counter(json.dumps(e, sort_keys=True) for e in events)


def in_order(events, expected):
    """True when `expected` ((name, params) pairs; params may be None for any) appear in `events` in
    this order; else the first one missing."""
    i = 0
    for e in events:
        if i < len(expected) and e["name"] == expected[i][0] and expected[i][1] in (None, e["params"]):
            i += 1
    return None if i == len(expected) else expected[i]


def countdown(dump):
    return dump["currentTimeCountdown"]


# ---- checks ----------------------------------------------------------------------------------------

SESSION = ["wait 8", "click noThanks", "wait 2", "click cardNight1", "wait 3", *MATCH_START[1:], *WIN,
           "click noThanksButton", "wait 9", "click skinShopButton", "wait 1", "click item1", "wait 0.3",
           "click Popup/SkinPopup/closeButton", "wait 1", "quit"]

SESSION_EVENTS = [
    ("screen_follow", {"UI_home": "screen_appear"}),
    ("splash_to_home", None),
    ("screen_follow", {"Popup_daily_reward": "screen_appear"}),
    ("diamond_earn", {"value": "5", "placement": "daily_reward_day1"}),
    ("screen_follow", {"Popup_daily_reward": "Button_no_thanks"}),
    ("screen_follow", {"UI_home": "Button_selectMode1"}),
    ("screen_follow", {"UI_Play": "screen_appear"}),
    ("choose_role", {"role": "Pipkin", "mode": 0}),
    ("screen_follow", {"Popup_skill": "screen_appear"}),
    ("screen_follow", {"Popup_skill": "Button_close"}),
    ("Win_Mode_0", {}),
    ("F_Win_Mode_0", {}),
    ("screen_follow", {"Popup_win": "screen_appear"}),
    ("coin_earn", {"value": "150", "placement": "victory"}),
    ("diamond_earn", {"value": "2", "placement": "victory"}),
    ("screen_follow", {"Popup_win": "Button_no_thanks"}),
    ("screen_follow", {"UI_home": "screen_appear"}),
    ("screen_follow", {"UI_home": "Button_shop_skin"}),
    ("screen_follow", {"Popup_skin": "screen_appear"}),
    ("skin_tracking", {"preview_skin": "2", "placement": "skin_shop"}),
    ("screen_follow", {"Popup_skin": "Button_select"}),
    ("screen_follow", {"Popup_skin": "Button_close"}),
]


def session_reaches_file_and_endpoint(root):
    folder = os.path.join(root, "session")
    os.makedirs(folder)
    returning_player(folder)
    endpoint = Endpoint().start()
    try:
        Run(folder, SESSION, "--analytics", endpoint.url())
    finally:
        endpoint.stop()
    events = local_events(folder)
    check(all({"time", "session", "list", "name", "params"} <= set(e) for e in events),
          "every line of the local file has time, session, list, name and parameters")
    check(len({e["session"] for e in events}) == 1, "one session id for the run")
    missing = in_order(events, SESSION_EVENTS)
    check(missing is None, "the session's events, with their parameters, in order (missing %s)" % (missing,))
    loading = [e["params"]["loading_time"] for e in events if e["name"] == "splash_to_home"]
    check(len(loading) == 1 and isinstance(loading[0], float), "splash_to_home carries its time as a number")
    check(counted(endpoint.events()) == counted(events), "the endpoint received exactly the local file's events")
    check(endpoint.batches and all(set(b) == {"batch", "events"} for b in endpoint.batches)
          and len({b["batch"] for b in endpoint.batches}) == len(endpoint.batches),
          "they came in batches, each with its own id (%d)" % len(endpoint.batches))
    report = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "analytics_report.py"), folder, "--json"],
                            check=True, capture_output=True, text=True)
    summary = json.loads(report.stdout)
    check(summary["counts"].get("choose_role") == 1 and summary["funnel_sessions"] == {"home": 1, "night": 1,
                                                                                         "result": 1},
          "the report counts the events and the funnel home -> night -> result")
    check(summary["currency"].get("coin/victory") == {"in": 150, "out": 0}
          and summary["currency"].get("diamond/daily_reward_day1") == {"in": 5, "out": 0},
          "the report sums the currency per placement")


def offline_player_never_blocked(root):
    folder = os.path.join(root, "offline")
    os.makedirs(folder)
    run = Run(folder, [*MATCH_START, "wait 10", "dump DUMP/end.json", "quit"], "--scene", "GamePlayMenu", "--night", "1")
    end = load(folder, "end.json")
    check("not probing" in run.log and not end["ui"]["AlwaysOnTop"] and end["currentTimeCountdown"] < 40,
          "house ads and local analytics only: nothing is probed and the night plays on (%s)"
          % end["currentTimeCountdown"])


def endpoint_down_mid_session(root):
    folder = os.path.join(root, "down")
    os.makedirs(folder)
    endpoint = Endpoint().start()
    url = endpoint.url()

    # First run: the endpoint goes away once it has taken a batch; the probe then fails and the
    # no-internet popup holds the match; the game quits with the rest on disk.
    def first(name):
        if name == "stop.json":
            deadline = time.monotonic() + 10
            while not endpoint.batches and time.monotonic() < deadline:
                time.sleep(0.05)
            endpoint.stop()

    # Probes go out every 5 s of the game's time from its start: the endpoint stops between two, and
    # the victory's events come before the next one fails.
    Run(folder, [*MATCH_START, "wait 3", "dump DUMP/stop.json", *WIN, "wait 3", "dump DUMP/a.json", "wait 2",
                 "dump DUMP/b.json", "quit"], "--scene", "GamePlayMenu", "--night", "1", "--analytics", url,
        real_time=True, on_dump=first)
    a, b = load(folder, "a.json"), load(folder, "b.json")
    got_before = len(endpoint.events())
    check(got_before > 0, "the endpoint took batches before it went away")
    check("Popup/InternetPopUp" in a["ui"]["AlwaysOnTop"] and "Popup/InternetPopUp" in b["ui"]["AlwaysOnTop"],
          "with the endpoint gone the no-internet popup is up")
    check("CONTINUE" not in b["ui"]["texts"]["Popup/InternetPopUp"], "no continue button while the probe fails")
    waiting = outbox_events(folder)
    check(waiting > 0 and got_before + waiting == len(local_events(folder)),
          "what the endpoint did not take waits on disk (%d + %d)" % (got_before, waiting))

    # Second run, the endpoint back: the first run's events arrive; then it goes away and comes
    # back mid-match, and the match resumes after the popup.
    endpoint.start()

    def second(name):
        if name == "stop2.json":
            endpoint.stop()
        elif name == "start2.json":
            endpoint.start()

    Run(folder, [*MATCH_START, "wait 3", "dump DUMP/stop2.json", "wait 7", "dump DUMP/c.json",
                 "dump DUMP/start2.json", "wait 7", "dump DUMP/d.json", "click continueButton", "wait 2",
                 "dump DUMP/e.json", "quit"], "--scene", "GamePlayMenu", "--night", "1", "--analytics", url,
        real_time=True, on_dump=second)
    endpoint.stop()
    c, d, e = (load(folder, n) for n in ("c.json", "d.json", "e.json"))
    check("Popup/InternetPopUp" in c["ui"]["AlwaysOnTop"], "the endpoint gone mid-match: the popup pauses it")
    check("Popup/InternetPopUp" in d["ui"]["AlwaysOnTop"] and "CONTINUE" in d["ui"]["texts"]["Popup/InternetPopUp"]
          and countdown(c) == countdown(d),
          "back again: the popup offers to continue, the match still paused (%s, %s)" % (countdown(c), countdown(d)))
    check(not e["ui"]["AlwaysOnTop"] and countdown(e) < countdown(d),
          "continue: the match runs again (%s -> %s)" % (countdown(d), countdown(e)))
    both = local_events(folder)
    check(len({x["session"] for x in both}) == 2, "the local file holds both runs")
    got = counted(endpoint.events())
    check(all(n == 1 for n in got.values()), "no event arrived twice")
    check(got == counted(both), "every event of both runs arrived (%d of %d)" % (sum(got.values()), len(both)))
    check(outbox_events(folder) == 0, "nothing is left on disk")


def bad_endpoints_never_stall(root):
    for mode in ("hang", "huge"):
        folder = os.path.join(root, mode)
        os.makedirs(folder)
        endpoint = Endpoint(mode=mode).start()
        times = os.path.join(folder, "frames.txt")
        try:
            run = Run(folder, [*MATCH_START, "wait 7", "quit"], "--scene", "GamePlayMenu", "--night", "1",
                      "--analytics", endpoint.url(), real_time=True, frame_times=times)
        finally:
            endpoint.release.set()
            endpoint.stop()
        with open(times) as f:
            frames = [float(line) for line in f if line.strip()]
        settled = frames[120:]  # after the scene has loaded
        worst = max(settled)
        check(endpoint.posts > 0 and endpoint.gets, "%s endpoint: the game posted batches and probed it" % mode)
        check(worst < 250, "%s endpoint: no frame stalls (%d frames, the longest %.1f ms)" % (mode, len(settled), worst))
        # The script takes about 9.6 s; the exit may try for 1.5 s more, never for the transfer's 10 s.
        check(run.seconds < 9.6 + 5, "%s endpoint: the game quits at once (%.1f s)" % (mode, run.seconds))
        if mode == "huge":
            check("larger than" in run.log, "huge: the answer is cut off at its cap")
            check(outbox_events(folder) == 0 and endpoint.batches,
                  "huge: batches answered 200 count as delivered, whatever the answer's size")


def png(width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def promoted_games(root):
    shots = os.environ.get("NG_E2E_SHOTS")
    for case, broken in (("two", None), ("broken", "/beta_icon.png")):
        folder = os.path.join(root, "moregame-" + case)
        os.makedirs(folder)
        returning_player(folder)
        server = Endpoint().start()
        server.files = {
            "/alpha_icon.png": png(96, 96, (230, 90, 40)),
            "/beta_icon.png": png(96, 96, (40, 120, 230)),
            "/alpha_full.png": png(640, 360, (250, 200, 40)),
        }
        if broken:
            server.files[broken] = b"\x89PNG\r\n\x1a\nthis is not a picture"
        games = [
            {"GameName": "Alpha", "IconLink": server.url("/alpha_icon.png"), "FullLink": server.url("/alpha_full.png"),
             "GameLink": "https://store.invalid/app/com.alpha", "Feature": True},
            {"GameName": "Beta", "IconLink": server.url("/beta_icon.png"), "GameLink": "https://store.invalid/app/com.beta"},
        ]
        config = {"moregameInfor": json.dumps({"Moregames": games}), "GameRemote": {"ShowMoregameVictory": True}}
        server.files["/config.json"] = json.dumps(config).encode()
        remote = ["--remote-config", server.url("/config.json")]
        shot_dir = os.path.join(folder, "shots")
        try:
            # The device's first run shows no full screen; the next one does, from the splash (when no
            # app-open ad took the splash's turn: no ads here). The pictures download while the game
            # runs at its real pace.
            Run(folder, ["wait 8", "quit"], *remote)
            splash = Run(folder, ["wait 8.5", "screenshot full", "click btnMoregameClose", "wait 1", "quit"], *remote, "--ads", "off",
                         "--screenshot-dir", shot_dir, real_time=True)
            won = Run(folder, [*MATCH_START, *WIN, "screenshot strip", "quit"], *remote, "--scene", "GamePlayMenu",
                      "--night", "1", "--screenshot-dir", shot_dir, real_time=True)
        finally:
            server.stop()
        names = [(e["name"], e["params"].get("GameName")) for e in local_events(folder) if e["name"].startswith("Moregame")]
        check(names.count(("Moregame_Impression", "Alpha")) == 1, "%s: the full screen shows the feature game once" % case)
        shown = sorted(g for n, g in names if n == "Moregame_Icon_Impr")
        check(shown == (["Alpha"] if broken else ["Alpha", "Beta"]),
              "%s: the victory strip shows %s" % (case, shown))
        if broken:
            check("picture skipped" in splash.log + won.log, "broken: the picture that does not decode is logged")
        check(os.path.getsize(os.path.join(shot_dir, "full.png")) > 0
              and os.path.getsize(os.path.join(shot_dir, "strip.png")) > 0, "%s: screenshots written" % case)
        if shots:
            os.makedirs(shots, exist_ok=True)
            for name in ("full", "strip"):
                shutil.copy(os.path.join(shot_dir, name + ".png"), os.path.join(shots, "%s-%s.png" % (case, name)))


CHECKS = [session_reaches_file_and_endpoint, offline_player_never_blocked, endpoint_down_mid_session, bad_endpoints_never_stall, promoted_games]


def main():
    root = tempfile.mkdtemp(prefix="ng-analytics-")
    only = sys.argv[2:]  # names of checks to run; all by default
    try:
        for c in CHECKS:
            if not only or c.__name__ in only:
                c(root)
    finally:
        if not os.environ.get("NG_E2E_KEEP"):  # keep the folders to look into a failure
            shutil.rmtree(root, ignore_errors=True)
    print("analytics, connectivity and cross-promotion: all passed")


if __name__ == "__main__":
    main()
