"""The tutorial family: the guide line's repeating chevrons, the barrier across the way out of the
machine room, and the tutorial screen's banner ribbon."""

from .svg import Doc, INK, CREAM

OL = 3


def guide_chevron(d):
    # One repeat of the line: a bright chevron, its tip at the picture's top, which the line
    # renderer lays towards the line's end; air around it so the repeats read as a dashed arrow.
    d.path("M6 50L32 22L58 50V34L32 6L6 34Z", fill="#7dff9a", stroke=INK, sw=OL)


def barrier(d):
    # A striped police-style fence seen from above: a bar with posts at both ends.
    d.rect(2, 18, 124, 28, fill="#ffc93c", stroke=INK, sw=OL, r=6)
    for x in range(10, 120, 24):
        d.path("M%d 19L%d 19L%d 45L%d 45Z" % (x, x + 12, x + 2, x - 10), fill=INK, opacity=0.85)
    for x in (8, 120):
        d.circle(x, 32, 9, fill="#ff4d5e", stroke=INK, sw=OL)


def ribbon(d):
    d.path("M20 8H380L360 40L380 72H20L40 40Z", fill="#ff6b5b", stroke=INK, sw=OL)
    d.rect(40, 14, 320, 52, fill=CREAM, opacity=0.18, r=8)


def generate(w):
    for name, (ww, hh, fn) in {
        "fx/guide_chevron": (64, 64, guide_chevron),
        "objects/barrier": (128, 64, barrier),
        "ui/tutorial_ribbon": (400, 80, ribbon),
    }.items():
        d = Doc(ww, hh)
        fn(d)
        w.write(name, d)
