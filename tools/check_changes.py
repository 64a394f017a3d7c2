#!/usr/bin/env python3
"""Checks the lines a change touches: the house format (.clang-format) and clang-tidy with the
project's .clang-tidy, warnings counted as errors.

    check_changes.py [--build DIR] [--base COMMIT] [--jobs N] [--no-tidy]

The change is everything since the merge-base with main, or, when that is the current commit (on main
itself, or a fresh clone), the last commit; uncommitted edits count too. Only changed lines are
judged, so an old file is not failed for lines nobody touched. clang-tidy needs a build folder with
compile_commands.json made by clang (default build/clang)."""
import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SOURCES = re.compile(r"^(engine|game|app|tools|tests|bench)/.*\.(cpp|h)$")


def git(*args, check=True):
    r = subprocess.run(["git", *args], capture_output=True, text=True)
    if check and r.returncode != 0:
        raise RuntimeError(f"git {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout.strip() if r.returncode == 0 else None


def change_base(explicit):
    if explicit:
        return explicit
    head = git("rev-parse", "HEAD")
    for ref in ("main", "origin/main"):
        if git("rev-parse", "-q", "--verify", ref, check=False):
            base = git("merge-base", "HEAD", ref, check=False)
            if base and base != head:
                return base
    return git("rev-parse", "-q", "--verify", "HEAD~1", check=False)


def changed_lines(base):
    """{path: [(first, last), ...]} of added or changed lines since base, for source files."""
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--diff-filter=ACMR", base, "--"],
                          capture_output=True, text=True, check=True).stdout
    out, path = {}, None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            path = name[2:] if name.startswith("b/") else None
            if path and not (SOURCES.match(path) and os.path.exists(path)):
                path = None
        elif line.startswith("@@") and path:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            first, count = int(m.group(1)), int(m.group(2) or "1")
            if count > 0:
                out.setdefault(path, []).append((first, first + count - 1))
    return out


def check_format(base, files):
    r = subprocess.run(["git", "clang-format", "--diff", "--extensions", "cpp,h", base, "--", *files],
                       capture_output=True, text=True)
    text = r.stdout.strip()
    if r.returncode not in (0, 1) or (text and "did not modify any files" not in text
                                      and "no modified files to format" not in text):
        print(text or r.stderr)
        print("format: changed lines differ from .clang-format (apply with: git clang-format " + base + ")")
        return False
    print(f"format: {len(files)} changed files follow .clang-format")
    return True


def check_tidy(build, lines, jobs):
    db_path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(db_path):
        print(f"tidy: no {db_path}; configure the clang preset first")
        return False
    with open(db_path) as f:
        compiled = {os.path.realpath(e["file"]) for e in json.load(f)}
    units = [p for p in lines if p.endswith(".cpp") and os.path.realpath(p) in compiled]
    # Diagnostics count only on changed lines, in the unit itself or in a changed header it includes.
    line_filter = json.dumps([{"name": os.path.realpath(p), "lines": [list(r) for r in rs]} for p, rs in lines.items()])

    def tidy(unit):
        r = subprocess.run(["clang-tidy", "-p", build, "--quiet", "--warnings-as-errors=*",
                            "--line-filter=" + line_filter, unit], capture_output=True, text=True)
        return unit, r.returncode, r.stdout

    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for unit, code, output in pool.map(tidy, units):
            if code != 0:
                failed += 1
                print(output.strip())
    print(f"tidy: {len(units)} changed units, {failed} with findings on changed lines")
    return failed == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/clang")
    parser.add_argument("--base")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--no-tidy", action="store_true")
    args = parser.parse_args()
    os.chdir(git("rev-parse", "--show-toplevel"))
    base = change_base(args.base)
    if not base:
        print("no earlier commit to compare with: nothing to check")
        return 0
    lines = changed_lines(base)
    print(f"changes since {base[:12]}: {len(lines)} source files")
    if not lines:
        return 0
    ok = check_format(base, sorted(lines))
    if not args.no_tidy:
        ok = check_tidy(args.build, lines, args.jobs) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
