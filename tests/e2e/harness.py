"""What the end-to-end scripts share: a headless environment for the binary and the ok / FAIL lines
(the first failed check ends the script with status 1)."""
import os
import sys

ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def check(cond, what):
    if not cond:
        fail(what)
    print("ok:", what)
