#!/usr/bin/env python3
"""Summarises the game's local analytics file, so a designer can read a session.

    python3 tools/analytics_report.py DATA_DIR_OR_FILE [--session ID] [--json]

Reads <data>/analytics/events.jsonl with its rotated older files (events.jsonl.N ... .1 first) and
prints: events per name, coins and diamonds in and out per placement, and the funnel from home to a
night to its result (a session counts at a step once it has passed the steps before it), per
session and in total. Lines that do not parse are counted and skipped."""

import argparse
import collections
import json
import os
import sys

CURRENCY = {
    "coin_earn": ("coin", "in"),
    "coin_spend": ("coin", "out"),
    "diamond_earn": ("diamond", "in"),
    "diamond_spend": ("diamond", "out"),
}
FUNNEL = ("home", "night", "result")


def files_of(path):
    if os.path.isdir(path):
        live = os.path.join(path, "analytics", "events.jsonl")
        if not os.path.exists(live):
            live = os.path.join(path, "events.jsonl")
    else:
        live = path
    older = []
    n = 1
    while os.path.exists("%s.%d" % (live, n)):
        older.append("%s.%d" % (live, n))
        n += 1
    return list(reversed(older)) + ([live] if os.path.exists(live) else [])


def read_events(paths):
    events, bad = [], 0
    for p in paths:
        with open(p, encoding="utf-8", errors="replace") as fh:
            for line in fh:
                line = line.strip()
                if not line:
                    continue
                try:
                    e = json.loads(line)
                except ValueError:
                    bad += 1
                    continue
                if isinstance(e, dict) and isinstance(e.get("name"), str):
                    events.append(e)
                else:
                    bad += 1
    return events, bad


def stage_of(event):
    """The funnel step an event marks: home shown, a night started, a night's result."""
    name = event["name"]
    params = event.get("params") or {}
    if name == "screen_follow" and params.get("UI_home") == "screen_appear":
        return "home"
    if name == "choose_role":
        return "night"
    # The first-time variants ("F_Win_Mode_0") come with the plain event: one result, not two.
    if name.startswith("Win_Mode_") or name.startswith("Lose_Mode_"):
        return "result"
    return None


def summarise(events):
    counts = collections.Counter(e["name"] for e in events)
    currency = collections.defaultdict(lambda: {"in": 0, "out": 0})
    for e in events:
        kind = CURRENCY.get(e["name"])
        if not kind:
            continue
        params = e.get("params") or {}
        try:
            value = int(str(params.get("value", "0")))
        except ValueError:
            continue
        currency[(kind[0], str(params.get("placement", "?")))][kind[1]] += value
    sessions = collections.OrderedDict()
    reached = {}  # per session, how far along the funnel it got, in order: 0 none, 1 home, ...
    for e in events:
        sid = str(e.get("session", "?"))
        s = sessions.setdefault(sid, {"home": 0, "night": 0, "result": 0, "wins": 0, "losses": 0})
        st = stage_of(e)
        if st:
            s[st] += 1
            step = FUNNEL.index(st)
            if step <= reached.get(sid, 0):
                reached[sid] = max(reached.get(sid, 0), step + 1)
        if e["name"].startswith("Win_Mode_"):
            s["wins"] += 1
        if e["name"].startswith("Lose_Mode_"):
            s["losses"] += 1
    funnel = {st: sum(1 for n in reached.values() if n > i) for i, st in enumerate(FUNNEL)}
    return {
        "events": len(events),
        "counts": dict(counts.most_common()),
        "currency": {"%s/%s" % k: v for k, v in sorted(currency.items())},
        "sessions": sessions,
        "funnel_sessions": funnel,
    }


def print_text(report, bad):
    print("events: %d%s" % (report["events"], ("  (%d unreadable lines skipped)" % bad) if bad else ""))
    print("\nper event")
    for name, n in report["counts"].items():
        print("  %6d  %s" % (n, name))
    print("\ncurrency per placement            in       out")
    for key, v in report["currency"].items():
        print("  %-28s %8d  %8d" % (key, v["in"], v["out"]))
    print("\nfunnel (sessions reaching each step, in order)")
    for st in FUNNEL:
        print("  %-7s %d" % (st, report["funnel_sessions"][st]))
    print("\nsessions")
    for sid, s in report["sessions"].items():
        print("  %s  home %d  nights %d  results %d  (won %d, lost %d)" % (
            sid, s["home"], s["night"], s["result"], s["wins"], s["losses"]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("path", help="the data folder, its analytics folder or an events file")
    ap.add_argument("--session", help="only this session")
    ap.add_argument("--json", action="store_true", help="print the report as JSON")
    args = ap.parse_args()
    paths = files_of(args.path)
    if not paths:
        print("no analytics file under %s" % args.path, file=sys.stderr)
        return 2
    events, bad = read_events(paths)
    if args.session:
        events = [e for e in events if e.get("session") == args.session]
    report = summarise(events)
    if args.json:
        report["unreadable_lines"] = bad
        print(json.dumps(report, indent=2, ensure_ascii=False))
    else:
        print_text(report, bad)
    return 0


if __name__ == "__main__":
    sys.exit(main())
