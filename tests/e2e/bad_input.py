#!/usr/bin/env python3
"""Bad input from the command line and the file system gives a clear error or plays on: never a
crash, a hang or a lost save."""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
from harness import ENV, check

MAIN = "mwovjtpamcjaytifnhyqlbprths"
BINARY = sys.argv[1] if len(sys.argv) > 1 else "./build/debug/nightgrab"


def game(folder, *extra, timeout=60, preexec=None):
    cmd = [BINARY, "--headless", "--data-dir", folder, "--device-id", "bad-input-device", *extra]
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=ENV, preexec_fn=preexec)


def main():
    with tempfile.TemporaryDirectory() as d:
        for value in ["nan", "inf", "-inf", "1e400", "-1", "1e9", "soon"]:
            r = game(d, "--max-seconds", value)
            check(r.returncode == 64 and "--max-seconds needs a number of seconds" in r.stderr and value in r.stderr,
                  f"--max-seconds {value} is refused with a reason")

        r = game(d, "--max-seconds", "0.1", "--dump", "/dev/full")
        check(r.returncode == 1 and "cannot write dump to /dev/full: No space left on device" in r.stderr,
              "--dump to a full device says why it failed")

        os.mkdir(os.path.join(d, "folder"))
        big = os.path.join(d, "big.script")
        with open(big, "w") as f:
            f.write("#" * (1024 * 1024 + 1))
        for script in [os.path.join(d, "folder"), "/dev/zero", big, os.path.join(d, "missing.script")]:
            r = game(d, "--script", script)
            check(r.returncode == 2 and "cannot read the script" in r.stderr, f"--script {script} is an error (exit 2)")
        vt = os.path.join(d, "vt.script")
        with open(vt, "w") as f:
            f.write("\v\n\f\nwait 0.1\nquit\n")
        check(game(d, "--script", vt).returncode == 0, "a script line of only a vertical tab or form feed is blank")

        # A fifo nobody writes to, as the remote configuration: the run ends on time, and SIGTERM ends it.
        fifo = os.path.join(d, "remote.fifo")
        os.mkfifo(fifo)
        began = time.monotonic()
        r = game(d, "--max-seconds", "2", "--remote-config", "file://" + fifo, timeout=30)
        check(r.returncode == 0 and time.monotonic() - began < 20, "a fifo as remote configuration never blocks")
        p = subprocess.Popen([BINARY, "--headless", "--data-dir", d, "--remote-config", "file://" + fifo],
                             env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(timeout=10)
            ended = True
        except subprocess.TimeoutExpired:
            p.kill()
            ended = False
        check(ended, "SIGTERM ends a run whose remote configuration is a fifo")

    with tempfile.TemporaryDirectory() as d:
        # A file-size limit: the save fails with a log line, the game plays on, the old files stay.
        r = game(d, "--max-seconds", "0.1", "--scene", "GamePlayMenu", "--night", "2")
        check(r.returncode == 0 and os.path.exists(os.path.join(d, MAIN)), "a first save")
        with open(os.path.join(d, MAIN), "rb") as f:
            before = f.read()

        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (64, resource.RLIM_INFINITY))

        r = game(d, "--max-seconds", "0.1", "--scene", "GamePlayMenu", "--night", "3", "--dump", "/dev/null",
                 preexec=small_files)
        check(r.returncode == 0, "past a file-size limit the game is not killed")
        check("File too large" in r.stderr, "the failed write is logged")
        with open(os.path.join(d, MAIN), "rb") as f:
            check(f.read() == before, "the old save stays as it was")

    with tempfile.TemporaryDirectory() as d:
        # A save copy that cannot be read is kept, and a start after it reads again.
        game(d, "--max-seconds", "0.1", "--scene", "GamePlayMenu", "--night", "4")
        game(d, "--max-seconds", "0.1", "--scene", "GamePlayMenu", "--night", "5")
        main_file = os.path.join(d, MAIN)
        os.rename(main_file, main_file + ".away")
        os.mkfifo(main_file)
        with open(os.path.join(d, "_" + MAIN), "rb") as f:
            backup = f.read()
        dump = os.path.join(d, "dump.json")
        r = game(d, "--max-seconds", "0.1", "--scene", "GamePlayMenu", "--night", "6", "--dump", dump, timeout=30)
        check(r.returncode == 0 and f"save file {main_file} exists and cannot be read" in r.stderr,
              "an unreadable main file is named in an error")
        with open(dump, encoding="utf-8") as f:
            check(json.load(f)["progress"]["CurrentNight"] == 5, "the game plays on")
        check(not os.path.isfile(main_file), "the unreadable file is not replaced")
        with open(os.path.join(d, "_" + MAIN), "rb") as f:
            check(f.read() == backup, "nor is the backup")
        os.remove(main_file)
        os.rename(main_file + ".away", main_file)
        r = game(d, "--max-seconds", "0.1", "--dump", dump)
        with open(dump, encoding="utf-8") as f:
            check(json.load(f)["progress"]["CurrentNight"] == 4, "the next start reads the kept file")


if __name__ == "__main__":
    main()
