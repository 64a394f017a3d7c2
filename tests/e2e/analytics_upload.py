#!/usr/bin/env python3
"""Analytics on the real binary: events land in the local file, reach an HTTP endpoint in batches,
wait on disk while the endpoint is down and arrive exactly once after a restart of the game; the
report tool reads the file."""
import http.server
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
from harness import check

BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = "wait 0.5\nclick btnChoosePipkin\nwait 3\nquit\n"


class Collector(http.server.BaseHTTPRequestHandler):
    batches = []
    lock = threading.Lock()

    def do_POST(self):  # noqa: N802 (the server's naming)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with Collector.lock:
            Collector.batches.append(json.loads(body))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"{}")

    def log_message(self, *args):
        pass


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def play(folder, *extra, script_text=SCRIPT):
    script = os.path.join(folder, "play.script")
    with open(script, "w") as f:
        f.write(script_text)
    subprocess.run([BINARY, "--headless", "--data-dir", folder, "--scene", "GamePlayMenu", "--night", "1",
                    "--script", script, "--max-seconds", "20", "--log-level", "error", *extra],
                   check=True, timeout=120)


def local_events(folder):
    with open(os.path.join(folder, "analytics", "events.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def received():
    with Collector.lock:
        return [e for b in Collector.batches for e in b["events"]]


def main():
    env_folder = tempfile.mkdtemp(prefix="ng-analytics-")
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")

    # Local file, always on.
    local = os.path.join(env_folder, "local")
    os.makedirs(local)
    play(local)
    events = local_events(local)
    roles = [e for e in events if e["name"] == "choose_role"]
    check(len(roles) == 1 and roles[0]["params"] == {"role": "Pipkin", "mode": 0},
          "the local file holds choose_role with its typed parameters")
    check(all({"time", "session", "name", "params"} <= set(e) for e in events), "every line has time, session, name")
    report = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "analytics_report.py"), local, "--json"],
                            check=True, capture_output=True, text=True)
    check(json.loads(report.stdout)["counts"].get("choose_role") == 1, "the report counts the events")

    # Endpoint down during the first run: nothing is lost, and it all arrives once after a restart.
    port = free_port()
    url = "http://127.0.0.1:%d/events" % port
    offline = os.path.join(env_folder, "offline")
    os.makedirs(offline)
    # The endpoint is the network the game needs, so the no-internet popup pauses play: no role is chosen.
    dump = os.path.join(offline, "offline.json")
    play(offline, "--analytics", url, script_text="wait 2\ndump %s\nquit\n" % dump)
    with open(dump, encoding="utf-8") as f:
        check("Popup/InternetPopUp" in json.load(f)["ui"]["AlwaysOnTop"], "the no-internet popup pauses play")
    outbox = os.path.join(offline, "analytics", "outbox")
    check(os.path.isdir(outbox) and os.listdir(outbox), "unsent batches wait in the outbox")
    first_run = local_events(offline)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Collector)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        play(offline, "--analytics", url)
    finally:
        server.shutdown()
    got = received()
    key = lambda e: (e["session"], e["time"], e["name"])  # noqa: E731
    keys = [key(e) for e in got]
    check(len(keys) == len(set(keys)), "no event arrived twice")
    both_runs = local_events(offline)
    check({key(e) for e in first_run} <= set(keys), "the first run's events arrived after the restart")
    check(set(keys) == {key(e) for e in both_runs}, "the endpoint received exactly what the local file holds")
    check(not [f for f in os.listdir(outbox) if f.endswith(".json")], "the outbox is empty once delivered")


if __name__ == "__main__":
    main()
