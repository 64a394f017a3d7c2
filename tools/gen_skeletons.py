#!/usr/bin/env python3
"""Writes the character skeletons and state graphs from the art's parts files:

    content/skeletons/survivor.json, grabbo.json, stilta.json, clanko.json
    content/graphs/survivor.json, grabbo.json, stilta.json, clanko.json

    python3 tools/gen_skeletons.py           # write them all
    python3 tools/gen_skeletons.py --check   # fail if a written file differs from what would be written

Bones sit at the parts' pivots (content/art/*/parts.json); the animations are keyed by hand below,
with small helpers for cyclic swings. Python standard library only. The formats are in
docs/content-formats.md ("Skeletons", "State graphs").
"""
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "content", "art")
OUT_SKELETONS = os.path.join(ROOT, "content", "skeletons")
OUT_GRAPHS = os.path.join(ROOT, "content", "graphs")
PPU = 128.0
DEFAULT_MIX = 0.12


def r4(v):
    return round(v, 4)


def svg_px(art):
    """The picture's own pixel size (width and height attributes)."""
    with open(os.path.join(ART, art + ".svg"), encoding="utf-8") as f:
        head = f.read(600)
    m = re.search(r'<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"', head)
    if not m:
        raise SystemExit("no width/height in %s.svg" % art)
    return float(m.group(1)), float(m.group(2))


def attachment(art, size, pivot_px):
    """A picture of `size` world units whose pivot (SVG pixels, y down) sits on the bone."""
    w, h = svg_px(art)
    return {"art": art, "width": r4(size[0]), "height": r4(size[1]),
            "pivotX": r4(pivot_px[0] / w), "pivotY": r4(1 - pivot_px[1] / h)}


def part_attachment(part, art=None):
    return attachment(art or part["file"], part["size"], part["pivot"])


def fitted_attachment(art, longest):
    """A picture fitted into a square `longest` units across, pivot in its middle."""
    w, h = svg_px(art)
    s = longest / max(w, h)
    return attachment(art, (w * s, h * s), (w / 2, h / 2))


# ------------------------------------------------------------------ animations
class Anim:
    """One animation: timelines keyed by (time, value[, curve]); curves default to easeInOut."""

    def __init__(self, name, duration):
        self.name, self.duration = name, duration
        self.bones, self.slots, self.aims, self.events = {}, {}, {}, []

    def _add(self, table, owner, kind, keys, fields):
        """keys are (time, *values[, curve]); a curve of None leaves it out (attachment keys)."""
        tl = table.setdefault(owner, {})
        if kind in tl:
            raise SystemExit("%s: %s.%s keyed twice" % (self.name, owner, kind))
        out = []
        for k in keys:
            key = {"time": r4(k[0])}
            for f, v in zip(fields, k[1:1 + len(fields)]):
                key[f] = r4(v) if isinstance(v, (int, float)) else v
            curve = (list(k[1 + len(fields):]) or ["easeInOut"])[0]
            if curve is not None:
                key["curve"] = curve
            out.append(key)
        tl[kind] = out
        return self

    def rot(self, bone, *keys):
        return self._add(self.bones, bone, "rotate", keys, ("value",))

    def move(self, bone, *keys):
        return self._add(self.bones, bone, "translate", keys, ("x", "y"))

    def scale(self, bone, *keys):
        return self._add(self.bones, bone, "scale", keys, ("x", "y"))

    def show(self, slot, *keys):
        return self._add(self.slots, slot, "attachment", [(t, n, None) for t, n in keys], ("name",))

    def tint(self, slot, *keys):
        return self._add(self.slots, slot, "color", keys, ("color",))

    def aim(self, name, *keys):
        table = {}
        self._add(table, name, "mix", keys, ("mix",))
        self.aims[name] = table[name]["mix"]
        return self

    def event(self, *pairs):
        for t, name in pairs:
            self.events.append({"time": r4(t), "name": name})
        return self

    def swing(self, bone, amp, offset=0.0, phase=0.0, cycles=1, kind="rotate", axis="y"):
        """A smooth back-and-forth: offset + amp * cos(2 pi cycles (u - phase)), u = time / duration.
        Keys sit on the extremes (eased in and out) and on both ends, so the loop closes."""
        def value(u):
            return offset + amp * math.cos(2 * math.pi * cycles * (u - phase))
        ext = set()
        k = math.ceil((0 - phase) * 2 * cycles - 1e-9)
        while True:
            u = phase + k / (2.0 * cycles)
            if u > 1 + 1e-9:
                break
            if u >= -1e-9:
                ext.add(round(min(max(u, 0.0), 1.0), 6))
            k += 1
        times = sorted(ext | {0.0, 1.0})
        keys = []
        for i, u in enumerate(times):
            nxt = times[i + 1] if i + 1 < len(times) else None
            a, b = u in ext, nxt in ext if nxt is not None else True
            curve = "easeInOut" if a and b else ("easeOut" if b else ("easeIn" if a else "linear"))
            keys.append((u * self.duration, value(u), curve))
        if kind == "rotate":
            return self.rot(bone, *keys)
        vec = [(t, (v, 0) if axis == "x" else (0, v), c) for t, v, c in keys]
        if kind == "move":
            return self.move(bone, *[(t, x, y, c) for t, (x, y), c in vec])
        return self.scale(bone, *[(t, 1 + x, 1 + y, c) for t, (x, y), c in vec])

    def hold(self, bone, value):
        """A constant turn for the whole animation."""
        return self.rot(bone, (0, value, "linear"))

    def to_json(self):
        out = {"duration": r4(self.duration)}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        if self.aims:
            out["aims"] = self.aims
        if self.events:
            out["events"] = sorted(self.events, key=lambda e: e["time"])
        return out


def face(a, eyes=None, mouth=None, blink=None, eye_slot="eyes", closed="eyes_closed"):
    """Expression for the whole animation, with an optional blink (start, length)."""
    if eyes:
        keys = [(0, eyes)]
        if blink:
            keys += [(blink[0], closed), (blink[0] + blink[1], eyes)]
        a.show(eye_slot, *keys)
    if mouth:
        a.show("mouth", (0, mouth))
    return a


def skeleton_doc(name, height, bones, slots, skins, aims, events, anims):
    return {
        "skeleton": {"name": name, "height": r4(height), "defaultMix": DEFAULT_MIX},
        "bones": bones, "slots": slots, "skins": skins, "aims": aims,
        "events": {e: {} for e in events},
        "animations": {a.name: a.to_json() for a in anims},
    }


def bone_list(entries):
    """[(name, parent, abs_x, abs_y)] in parent-first order -> bones with local positions."""
    absolute = {n: (x, y) for n, _, x, y in entries}
    out = []
    for n, parent, x, y in entries:
        b = {"name": n}
        if parent:
            px, py = absolute[parent]
            b.update({"parent": parent, "x": r4(x - px), "y": r4(y - py)})
        out.append(b)
    return out


def top_of(part):
    """Height above the ground of the part's top edge in the setup pose."""
    w, h = svg_px(part["file"])
    return part["setup"]["y"] + part["pivot"][1] / h * part["size"][1]


# ------------------------------------------------------------------ graphs
def graph_doc(name, states, triggers):
    """Every trigger leads from any state to its state; the first state is the entry."""
    return {
        "graph": {"name": name, "entry": states[0][0]},
        "parameters": [{"name": t, "type": "trigger"} for t in triggers.values()],
        "states": [{"name": s, "value": v} for s, v in states],
        "transitions": [{"from": "any", "to": s, "when": [{"trigger": t}]} for s, t in triggers.items()],
    }


SURVIVOR_GRAPH = graph_doc(
    "survivor",
    [("IDLE", 0), ("RUN", 1), ("IDLECARRY", 2), ("RUNCARRY", 3), ("DEAD", 4), ("WIN", 5), ("LOSE", 6),
     ("CAUGHTIDLE", 7), ("CAUGHTRUN", 8)],
    {"IDLE": "Idle", "RUN": "Run", "IDLECARRY": "Idle_carry", "RUNCARRY": "Run_carry", "DEAD": "Dead",
     "WIN": "Win", "LOSE": "Lose", "CAUGHTIDLE": "Caught_idle", "CAUGHTRUN": "Caught_run"})


def monster_graph(name):
    return graph_doc(
        name,
        [("IDLE", 0), ("RUN", 1), ("WALK", 2), ("ATTACKSLIP", 3), ("ATTACKEXACTLY", 4), ("SCAN", 5),
         ("IDLECARRY", 6), ("RUNCARRY", 7), ("LOSE", 8), ("WIN", 9)],
        {"IDLE": "Idle", "IDLECARRY": "Idle_Carry", "RUN": "Run", "RUNCARRY": "Run_Carry", "WALK": "Walk",
         "ATTACKSLIP": "Attack_Slip", "ATTACKEXACTLY": "Attack_Exactly", "SCAN": "Scan", "WIN": "Win",
         "LOSE": "Lose"})


# ------------------------------------------------------------------ survivor
def survivor_skeleton():
    with open(os.path.join(ART, "char", "parts.json"), encoding="utf-8") as f:
        pj = json.load(f)
    P = pj["parts"]

    def at(part):
        return P[part]["setup"]["x"], P[part]["setup"]["y"]

    carry = pj["carry"]["setup"]
    bones = bone_list([
        ("root", None, 0, 0),
        ("shadow", "root", *at("shadow")),
        # The pelvis carries legs and body, so jumps, falls and flips take the whole figure along.
        ("pelvis", "root", *at("body")),
        ("leg_left", "pelvis", *at("leg_left")),
        ("leg_right", "pelvis", *at("leg_right")),
        ("hip", "pelvis", *at("body")),
        ("backpack", "hip", *at("backpack")),
        ("arm_left", "hip", *at("arm_left")),
        ("hand_left", "arm_left", *at("hand_left_open")),
        ("head", "hip", *at("head")),
        ("eyes", "head", *at("eyes_open")),
        ("mouth", "head", *at("mouth_smile")),
        ("face", "head", *at("eyes_open")),
        ("arm_right", "hip", *at("arm_right")),
        ("hand_right", "arm_right", *at("hand_right_open")),
        ("carry", "hip", carry["x"], carry["y"]),
        # On the root, not the hip: the box stands on the ground while the figure crouches in it.
        ("box", "root", *at("box")),
        ("grabhand_left", "hip", *at("grabhand_left_open")),
        ("grabhand_right", "hip", *at("grabhand_right_open")),
    ])
    # Draw order follows the parts' order; face sits between mouth and the front arm.
    slots = [("shadow", "shadow", "shadow"), ("backpack", "backpack", "backpack"),
             ("leg_left", "leg_left", "leg_left"), ("leg_right", "leg_right", "leg_right"),
             ("arm_left", "arm_left", "arm_left"), ("hand_left", "hand_left", "hand_left"),
             ("body", "hip", "body"), ("head", "head", "head"), ("eyes", "eyes", "eyes_open"),
             ("mouth", "mouth", "mouth_smile"), ("face", "face", "face"),
             ("arm_right", "arm_right", "arm_right"), ("hand_right", "hand_right", "hand_right"),
             ("carry", "carry", "carry"), ("box", "box", None), ("grabhand_left", "grabhand_left", None),
             ("grabhand_right", "grabhand_right", None)]
    slot_json = [dict({"name": s, "bone": b}, **({"attachment": a} if a else {})) for s, b, a in slots]

    default = {}
    for name, part in P.items():
        key = name if part["slot"] != name else part["slot"]
        default.setdefault(part["slot"], {})[key] = part_attachment(part)
    # A relaxed hand unless an animation or a carried object closes it.
    default["hand_left"]["hand_left"] = part_attachment(P["hand_left_closed"])
    default["hand_right"]["hand_right"] = part_attachment(P["hand_right_closed"])
    skins = [{"name": "default", "attachments": default}]
    for skin, info in pj["skins"].items():
        att = {}
        for slot, art in info["attachments"].items():
            if slot == "face":
                w, h = svg_px(art)
                att["face"] = {"face": attachment(art, (w / PPU, h / PPU), (w / 2, h / 2))}
            elif slot in ("hand_left", "hand_right"):
                att[slot] = {slot: part_attachment(P[slot + "_closed"], art)}
            elif slot == "carry":
                att["carry"] = {"carry": fitted_attachment(art, pj["carry"]["size"])}
            else:
                att[slot] = {slot: part_attachment(P[slot], art)}
        skins.append({"name": skin, "attachments": att})
    height = max(top_of(P[p]) for p in ("head", "body", "backpack"))
    return skeleton_doc("survivor", height + 0.05, bones, slot_json, skins, [], ["footstep"], survivor_anims())


def s_idle(name, dur=1.6, arms=0.0, mouth="mouth_smile", eyes="eyes_open"):
    a = Anim(name, dur)
    a.swing("hip", 0.006, -0.006, kind="move")
    a.swing("hip", 0.012, 0.012, kind="scale")
    a.swing("head", 1.8, 0, 0.2)
    a.swing("arm_left", 3, 3 + arms, 0.1)
    a.swing("arm_right", 3, -2 + arms, 0.6)
    a.swing("shadow", 0.02, 0, kind="scale", axis="x")
    return face(a, eyes, mouth, blink=(dur * 0.78, 0.1))


def s_run(name, dur=0.6, legs=38, arms=32, arm_off=(0, 0), lean=-7, bob=0.025, mouth=None, eyes=None,
          hands=None, steps=True, sink=0.0):
    a = Anim(name, dur)
    a.swing("leg_left", legs, 0, 0)
    a.swing("leg_right", legs, 0, 0.5)
    a.swing("arm_left", arms, arm_off[0], 0.5)
    a.swing("arm_right", arms, arm_off[1], 0)
    a.swing("hip", bob / 2, bob / 2 - sink, 0.25, cycles=2, kind="move")
    a.swing("head", 2.5, -lean * 0.4, 0.1, cycles=2)
    a.hold("hip", lean)
    a.swing("shadow", 0.06, -0.03, 0.25, cycles=2, kind="scale", axis="x")
    if hands:
        a.show("hand_left", (0, hands))
        a.show("hand_right", (0, hands.replace("left", "right")))
    if steps:
        a.event((0.0, "footstep"), (dur / 2, "footstep"))
    return face(a, eyes, mouth)


def turn(a, dur, times=1):
    """Turns to face the other way and back, `times` times: a quick flip, then a hold."""
    keys, span = [(0, 1, 1, "stepped")], dur / times
    for i in range(times):
        t0 = i * span
        keys += [(t0 + span * .2, 1, 1, "linear"), (t0 + span * .3, -1, 1, "stepped"),
                 (t0 + span * .7, -1, 1, "linear"), (t0 + span * .8, 1, 1, "stepped")]
    keys.append((dur, 1, 1, "stepped"))
    return a.scale("root", *keys)


def s_dance(name, kind, dur=1.2):
    a = Anim(name, dur)
    if kind == 1:  # both arms up, waving in turn, hips swaying
        a.swing("arm_left", 25, 150, 0).swing("arm_right", 25, 150, 0.5)
        a.swing("hip", 7, 0, 0).swing("hip", 0.03, 0.03, 0.25, 2, "move")
        face(a, "eyes_closed", "mouth_open")
    elif kind == 2:  # hop and clap
        a.move("hip", (0, 0, 0), (dur * .25, 0, .16, "easeOut"), (dur * .5, 0, 0, "easeIn"),
               (dur * .75, 0, .16, "easeOut"), (dur, 0, 0, "easeIn"))
        a.swing("arm_left", 40, 110, 0, 2).swing("arm_right", 40, 110, 0, 2)
        a.swing("leg_left", 10, -8, 0, 2).swing("leg_right", 10, 8, 0, 2)
        face(a, "eyes_open", "mouth_open")
    elif kind == 3:  # turn on the spot, arms out
        turn(a, dur)
        a.hold("arm_left", -85).hold("arm_right", 85)
        a.swing("hip", 0.03, 0.03, 0, 2, "move")
        face(a, "eyes_closed", "mouth_smile")
    elif kind == 4:  # hip sway side to side
        a.swing("hip", 0.05, 0, 0, 1, "move", "x").swing("hip", 9, 0, 0.25)
        a.swing("arm_left", 20, 35, 0.5).swing("arm_right", 20, -35, 0)
        a.swing("head", 6, 0, 0.75)
        face(a, "eyes_open", "mouth_open", blink=(dur * 0.5, 0.12))
    elif kind == 5:  # jumping jacks
        a.swing("arm_left", 75, 85, 0.5, 2).swing("arm_right", 75, 85, 0.5, 2)
        a.swing("leg_left", 12, -12, 0.5, 2).swing("leg_right", 12, 12, 0.5, 2)
        a.swing("hip", 0.04, 0.04, 0.5, 2, "move")
        face(a, "eyes_open", "mouth_open")
    else:  # disco point, up and across
        a.rot("arm_right", (0, 155), (dur * .25, 155), (dur * .5, 30), (dur * .75, 30), (dur, 155))
        a.swing("arm_left", 15, 20, 0, 2)
        a.swing("hip", 8, 0, 0.0).swing("hip", 0.025, 0.025, 0, 2, "move")
        a.swing("leg_right", 14, 8, 0, 2)
        face(a, "eyes_closed", "mouth_smile")
    return a


def s_oneshot(name, dur, keys, eyes=None, mouth=None):
    """A one-shot built from pose keys: keys maps bone -> [(t, value)] turns, and 'hip_y', 'hip_sy'."""
    a = Anim(name, dur)
    for bone, ks in keys.items():
        if bone in ("hip_y", "pelvis_y"):
            a.move(bone[:-2], *[(t, 0, v, *c) for t, v, *c in ks])
        elif bone == "hip_x":
            a.move("root", *[(t, v, 0, *c) for t, v, *c in ks])
        elif bone == "hip_sy":  # squash keeps the volume: wider as it gets lower
            a.scale("hip", *[(t, 1 + (1 - v) * 0.3, v, *c) for t, v, *c in ks])
        else:
            a.rot(bone, *ks)
    return face(a, eyes, mouth)


def survivor_anims():
    A = []
    A.append(s_idle("idle"))
    A.append(s_idle("idle_item", arms=12))
    # Crouching: the body sinks over the legs (drawn behind it), so they look bent.
    ib = Anim("idle_box", 1.2)  # crouched small under the arms, peeking
    ib.scale("hip", (0, 1.05, 0.93), (0.6, 1.06, 0.91), (1.2, 1.05, 0.93))
    ib.move("hip", (0, 0, -0.13, "linear"))
    ib.hold("leg_left", -12).hold("leg_right", 14)
    ib.swing("arm_left", 4, 150, 0).swing("arm_right", 4, 156, 0.5)
    ib.swing("head", 6, -6, 0)
    ib.show("box", (0, "box")).swing("box", 0.012, 0.012, 0.1, kind="scale")
    A.append(face(ib, "eyes_scared", "mouth_wobbly", blink=(0.8, 0.12), closed="eyes_closed"))
    A.append(s_idle("battle_idle", dur=0.8, arms=70, mouth="mouth_flat"))
    walk = s_run("walk", dur=0.8, legs=22, arms=16, lean=-2, bob=0.012)
    A.append(walk)
    A.append(s_run("run"))
    A.append(s_run("run2", arms=46, bob=0.035, mouth="mouth_open"))
    A.append(s_run("run3", lean=-13, arms=12, arm_off=(-40, -35), mouth="mouth_flat"))
    A.append(s_run("run4", dur=0.5, arms=14, arm_off=(155, 160), bob=0.04, mouth="mouth_scared",
                   eyes="eyes_scared"))
    A.append(s_run("run_grabhand", arms=30, hands="hand_left_closed"))
    A.append(s_run("run_grabhand2", dur=0.55, arms=10, arm_off=(-30, -30), lean=-10, mouth="mouth_open"))
    A.append(s_run("run_item", dur=0.6, legs=34, arms=4, arm_off=(70, 76), lean=-3, bob=0.02))
    A.append(s_run("run_item2", dur=0.55, legs=38, arms=6, arm_off=(64, 72), lean=-5, bob=0.035,
                   mouth="mouth_open"))
    box_run = s_run("run_box", dur=0.45, legs=30, arms=6, arm_off=(150, 155), lean=0, bob=0.015,
                    eyes="eyes_scared", steps=True, sink=0.1)
    box_run.scale("hip", (0, 1.05, 0.93, "linear"))
    box_run.show("box", (0, "box")).swing("box", 3, 0, 0, cycles=2)
    box_run.swing("box", 0.012, 0.012, 0.25, cycles=2, kind="move")
    A.append(box_run)
    A.append(s_run("battle_run", arms=22, arm_off=(60, 70), mouth="mouth_flat"))
    A.append(s_run("battle_run2", arms=44, bob=0.03, mouth="mouth_open"))
    A.append(s_run("battle_run3", lean=-14, arms=10, arm_off=(-45, -40)))
    A.append(s_run("battle_run4", dur=0.5, arms=18, arm_off=(140, 20), mouth="mouth_open"))
    A.append(s_run("battle_run5", dur=0.7, legs=30, arms=50, bob=0.05, eyes="eyes_closed", mouth="mouth_open"))
    for i in range(1, 7):
        A.append(s_dance("dance_%d" % i, i, dur=[1.2, 1.0, 1.2, 1.4, 0.9, 1.2][i - 1]))
        A.append(s_dance("battle_dance%d" % i, (i % 6) + 1, dur=[1.0, 1.1, 0.9, 1.2, 1.3, 1.0][i - 1]))

    # caught by a monster: struggling, dangling, kicking
    fx = Anim("fx", 0.6)
    fx.swing("leg_left", 32, 10, 0, 2).swing("leg_right", 32, 10, 0.5, 2)
    fx.swing("arm_left", 25, 150, 0, 2).swing("arm_right", 25, 150, 0.5, 2)
    fx.swing("hip", 6, 0, 0, 3).swing("head", 6, 0, 0.5, 3)
    A.append(face(fx, "eyes_scared", "mouth_scared"))
    ci = Anim("caught_idle", 1.2)
    ci.swing("leg_left", 16, 6, 0).swing("leg_right", 16, 6, 0.5)
    ci.swing("arm_left", 10, 160, 0.2).swing("arm_right", 10, 165, 0.7)
    ci.swing("hip", 5, 0, 0).swing("head", 4, -4, 0.3)
    ci.hold("shadow", 0).scale("shadow", (0, 0, 0, "stepped"))
    A.append(face(ci, "eyes_scared", "mouth_wobbly", blink=(0.9, 0.1)))
    cr = Anim("caught_run", 0.5)
    cr.swing("leg_left", 30, 8, 0).swing("leg_right", 30, 8, 0.5)
    cr.swing("arm_left", 18, 155, 0.5).swing("arm_right", 18, 160, 0)
    cr.swing("hip", 7, 0, 0, 2)
    cr.scale("shadow", (0, 0, 0, "stepped"))
    A.append(face(cr, "eyes_scared", "mouth_open"))
    A.append(s_oneshot("caught", 0.6, {"pelvis_y": [(0, 0), (0.15, 0.18), (0.45, 0.05), (0.6, 0.06)],
                                       "arm_left": [(0, 0), (0.15, 165), (0.6, 150)],
                                       "arm_right": [(0, 0), (0.15, 170), (0.6, 155)],
                                       "leg_left": [(0, 0), (0.15, 25), (0.6, 10)],
                                       "leg_right": [(0, 0), (0.15, -15), (0.6, 5)]},
                       "eyes_scared", "mouth_scared"))

    lose = Anim("lose", 1.6)
    lose.swing("head", 3, -16, 0, 2).swing("hip", 1.5, -4, 0.25, 4)
    lose.scale("hip", (0, 1.04, 0.94), (0.8, 1.05, 0.92), (1.6, 1.04, 0.94))
    lose.swing("arm_left", 3, -6, 0).swing("arm_right", 3, 8, 0.5)
    lose.hold("leg_left", 4).hold("leg_right", -4)
    A.append(face(lose, "eyes_hurt", "mouth_sad"))

    fall = {"pelvis": [(0, 0), (0.25, 25, "easeIn"), (0.55, 88, "easeIn"), (0.9, 84)],
            "pelvis_y": [(0, 0), (0.55, -0.14, "easeIn"), (0.7, -0.09), (0.9, -0.12)],
            "leg_left": [(0, 0), (0.55, 40), (0.9, 30)], "leg_right": [(0, 0), (0.55, 55), (0.9, 45)],
            "arm_left": [(0, 0), (0.3, 130), (0.9, 100)], "arm_right": [(0, 0), (0.3, 150), (0.9, 120)]}
    A.append(s_oneshot("die", 0.9, fall, "eyes_hurt", "mouth_scared"))
    blue = s_oneshot("battle_die_blue", 0.9, fall, "eyes_closed", "mouth_sad")
    for slot in ("body", "head", "arm_left", "arm_right", "leg_left", "leg_right"):
        blue.tint(slot, (0, "ffffffff"), (0.5, "8fb8ffff"), (0.9, "7aa8ffff"))
    A.append(blue)
    A.append(s_oneshot("hit", 0.4, {"hip": [(0, 0), (0.08, 14, "easeOut"), (0.4, 0)],
                                    "head": [(0, 0), (0.1, 12, "easeOut"), (0.4, 0)],
                                    "arm_left": [(0, 0), (0.1, -40), (0.4, 0)],
                                    "arm_right": [(0, 0), (0.1, 50), (0.4, 0)]}, "eyes_hurt", "mouth_scared"))
    punch = {"arm_right": [(0, 0), (0.15, -35), (0.25, 100, "easeOut"), (0.5, 0)],
             "hip": [(0, 0), (0.15, 5), (0.25, -10), (0.5, 0)], "arm_left": [(0, 0), (0.25, -30), (0.5, 0)]}
    A.append(s_oneshot("attack", 0.5, punch, "eyes_open", "mouth_flat"))
    A.append(s_oneshot("battle_attack1", 0.45, punch, "eyes_open", "mouth_open"))
    A.append(s_oneshot("battle_attack2", 0.55, {"leg_right": [(0, 0), (0.15, -20), (0.28, 100, "easeOut"), (0.55, 0)],
                                                "hip": [(0, 0), (0.28, 18), (0.55, 0)],
                                                "arm_left": [(0, 0), (0.28, 60), (0.55, 0)],
                                                "pelvis_y": [(0, 0), (0.28, 0.06), (0.55, 0)]}, "eyes_open", "mouth_open"))
    spin = Anim("battle_attack3", 0.6)
    turn(spin, 0.6, times=2)
    spin.rot("arm_right", (0, 0), (0.1, 90), (0.5, 90), (0.6, 0)).rot("arm_left", (0, 0), (0.1, -90), (0.5, -90), (0.6, 0))
    A.append(face(spin, "eyes_closed", "mouth_open"))

    squash = {"hip_sy": [(0, 1), (0.12, 1.04), (0.35, 0.9, "easeOut"), (0.4, 0.92)],
              "hip_y": [(0, 0), (0.12, 0.02), (0.35, -0.14, "easeOut"), (0.4, -0.13)],
              "leg_left": [(0, 0), (0.35, -12), (0.4, -12)], "leg_right": [(0, 0), (0.35, 14), (0.4, 14)],
              "arm_left": [(0, 0), (0.3, 150), (0.4, 150)], "arm_right": [(0, 0), (0.3, 155), (0.4, 155)],
              "head": [(0, 0), (0.35, -8), (0.4, -8)]}
    # The box springs up around the crouching figure from the ground, and folds away again.
    rise = [(0, 0.9, 0.05), (0.3, 1.04, 1.06, "easeOut"), (0.4, 1, 1)]
    box_in = s_oneshot("box", 0.4, squash, "eyes_closed", "mouth_wobbly")
    A.append(box_in.show("box", (0, "box")).scale("box", *rise))
    revert = {k: [(0.4 - t, v) for t, v, *_ in reversed(ks)] for k, ks in squash.items()}
    box_out = s_oneshot("box_revert", 0.4, revert, "eyes_open", "mouth_smile")
    fold = [(0, 1, 1), (0.1, 1.04, 1.06, "easeIn"), (0.4, 0.9, 0, "easeIn")]
    A.append(box_out.show("box", (0, "box")).scale("box", *fold))
    hide = Anim("hide", 0.5)
    hide.scale("hip", (0, 1, 1), (0.3, 1.06, 0.9, "easeOut"), (0.5, 1.05, 0.92))
    hide.move("hip", (0, 0, 0), (0.3, 0, -0.15, "easeOut"), (0.5, 0, -0.14))
    hide.rot("leg_left", (0, 0), (0.3, -14), (0.5, -14)).rot("leg_right", (0, 0), (0.3, 16), (0.5, 16))
    hide.rot("arm_left", (0, 0), (0.3, 160), (0.5, 158)).rot("arm_right", (0, 0), (0.3, 165), (0.5, 162))
    hide.tint("shadow", (0, "ffffffff"), (0.5, "ffffff66"))
    A.append(face(hide, "eyes_closed", "mouth_wobbly"))
    revive = Anim("revive", 0.9)
    revive.scale("hip", (0, 1.08, 0.88), (0.3, 0.94, 1.1, "easeOut"), (0.5, 1.03, 0.97), (0.7, 1, 1))
    revive.move("hip", (0, 0, -0.08), (0.3, 0, 0.12, "easeOut"), (0.55, 0, 0, "easeIn"), (0.9, 0, 0))
    revive.rot("arm_left", (0, 150), (0.3, 140), (0.6, 0)).rot("arm_right", (0, 155), (0.3, 145), (0.6, 0))
    for slot in ("body", "head", "arm_left", "arm_right", "leg_left", "leg_right", "backpack"):
        revive.tint(slot, (0, "ffffff55", "stepped"), (0.1, "ffffffff", "stepped"), (0.2, "ffffff55", "stepped"),
                    (0.3, "ffffffff", "stepped"), (0.4, "ffffff88", "stepped"), (0.5, "ffffffff"))
    A.append(face(revive, "eyes_open", "mouth_open", blink=(0, 0.3)))
    A.append(s_oneshot("grab", 0.5, {"arm_right": [(0, 0), (0.12, -25), (0.25, 95, "easeOut"), (0.5, 20)],
                                     "arm_left": [(0, 0), (0.25, 40), (0.5, 5)],
                                     "hip": [(0, 0), (0.25, -8), (0.5, 0)]}, "eyes_open", "mouth_open"))
    A[-1].show("hand_right", (0, "hand_right_open"), (0.3, "hand_right_closed"))

    up = {"pelvis_y": [(0, 0), (0.1, -0.05), (0.35, 0.28, "easeOut")], "leg_left": [(0, 0), (0.35, 35)],
          "leg_right": [(0, 0), (0.35, -20)], "arm_left": [(0, 0), (0.35, 150)], "arm_right": [(0, 0), (0.35, 160)]}
    down = {"pelvis_y": [(0, 0.28), (0.2, 0, "easeIn"), (0.26, -0.05), (0.35, 0)],
            "leg_left": [(0, 35), (0.2, 0)], "leg_right": [(0, -20), (0.2, 0)],
            "arm_left": [(0, 150), (0.26, 30), (0.35, 0)], "arm_right": [(0, 160), (0.26, 30), (0.35, 0)],
            "hip_sy": [(0, 1), (0.2, 1), (0.26, 0.85), (0.35, 1)]}
    A.append(s_oneshot("jump_up", 0.35, up, "eyes_open", "mouth_open"))
    A.append(s_oneshot("jump_down", 0.35, down, "eyes_open", "mouth_smile"))
    A.append(s_oneshot("jump_up1", 0.4, dict(up, pelvis=[(0, 0), (0.4, -180, "linear")]), "eyes_closed", "mouth_open"))
    A.append(s_oneshot("jump_down1", 0.4, dict(down, pelvis=[(0, -180, "easeOut"), (0.25, -360), (0.4, -360)]),
                       "eyes_open", "mouth_smile"))
    slide = {"hip": [(0, 0), (0.3, 28)], "hip_y": [(0, 0), (0.3, -0.1)], "leg_right": [(0, 0), (0.3, 75)],
             "leg_left": [(0, 0), (0.3, 40)], "arm_left": [(0, 0), (0.3, -60)], "arm_right": [(0, 0), (0.3, 60)]}
    A.append(s_oneshot("slide_in", 0.3, slide, "eyes_open", "mouth_open"))
    sl = Anim("slide_loop", 0.4)
    sl.hold("leg_right", 75).hold("leg_left", 40).hold("arm_left", -60).hold("arm_right", 60)
    sl.swing("hip", 1.5, 28, 0, 2).move("hip", (0, 0, -0.1), (0.2, 0, -0.105), (0.4, 0, -0.1))
    A.append(face(sl, "eyes_open", "mouth_open"))
    A.append(s_oneshot("slide_out", 0.3, {k: [(0.3 - t, v) for t, v, *_ in reversed(ks)] for k, ks in slide.items()},
                       "eyes_open", "mouth_smile"))
    flip = Anim("battle_somersaults", 0.7)
    flip.rot("pelvis", (0, 0, "easeIn"), (0.55, -360, "easeOut"), (0.7, -360))
    flip.move("pelvis", (0, 0, 0), (0.1, 0, -0.05), (0.35, 0, 0.35, "easeOut"), (0.6, 0, 0, "easeIn"), (0.7, 0, 0))
    flip.rot("leg_left", (0, 0), (0.2, 70), (0.5, 70), (0.7, 0)).rot("leg_right", (0, 0), (0.2, 80), (0.5, 80), (0.7, 0))
    flip.rot("arm_left", (0, 0), (0.2, 120), (0.5, 120), (0.7, 0)).rot("arm_right", (0, 0), (0.2, 130), (0.5, 130), (0.7, 0))
    A.append(face(flip, "eyes_closed", "mouth_open"))
    hulk = Anim("mode6_hulk", 1.2)
    hulk.scale("hip", (0, 1, 1), (0.3, 1.25, 1.2, "easeOut"), (0.9, 1.25, 1.2), (1.2, 1.22, 1.18))
    hulk.rot("arm_left", (0, 0), (0.3, 140), (0.6, 120), (0.9, 140), (1.2, 130))
    hulk.rot("arm_right", (0, 0), (0.3, 150), (0.6, 130), (0.9, 150), (1.2, 140))
    hulk.rot("hand_left", (0, 0), (0.3, 80), (1.2, 80)).rot("hand_right", (0, 0), (0.3, 80), (1.2, 80))
    hulk.swing("head", 4, 0, 0, 2)
    for slot in ("body", "head", "arm_left", "arm_right", "leg_left", "leg_right"):
        hulk.tint(slot, (0, "ffffffff"), (0.3, "b6f59cff"), (1.2, "b6f59cff"))
    A.append(face(hulk, "eyes_open", "mouth_open"))
    return A


# ------------------------------------------------------------------ monsters
MONSTERS = {
    # legs: the bones that swing for a step; knees bend on two-part legs (Stilta's stilts).
    "grabbo": dict(legs=("leg_left", "leg_right"), knees=None, eyes=("eyes", "eyes_glow", "eyes_angry", "eyes_dazed"),
                   reach=(1.9, 0.9), step=18, run_step=30, curve="easeInOut", gear=None),
    "stilta": dict(legs=("stilt_upper_left", "stilt_upper_right"), knees=("stilt_lower_left", "stilt_lower_right"),
                   eyes=("eyes", "eyes_glow", "eyes_angry", "eyes_dazed"), reach=(1.45, 1.6), step=16, run_step=26,
                   curve="easeInOut", gear=None),
    "clanko": dict(legs=("leg_left", "leg_right"), knees=None, eyes=("eye", "eye_glow", "eye_angry", "eye_dazed"),
                   reach=(1.6, 0.8), step=16, run_step=26, curve="linear", gear="gear"),
}


def monster_skeleton(name):
    with open(os.path.join(ART, "monsters", name, "parts.json"), encoding="utf-8") as f:
        pj = json.load(f)
    P, cfg = pj["parts"], MONSTERS[name]
    slot_of = {p: v["slot"] for p, v in P.items()}
    first = {}
    for p, v in P.items():
        first.setdefault(v["slot"], (p, v))
    # Bones: one per slot at its first part's pivot; upper arms ride the body, legs the root.
    entries, placed = [("root", None, 0, 0)], {"root"}
    pending = list(first.items())
    while pending:
        rest = []
        for slot, (p, v) in pending:
            parent = slot_of[v["parent"]] if "parent" in v else ("body" if slot.startswith("arm_upper") else "root")
            if parent in placed:
                entries.append((slot, parent, v["setup"]["x"], v["setup"]["y"]))
                placed.add(slot)
            else:
                rest.append((slot, (p, v)))
        pending = rest
    hand = [e for e in entries if e[0] == slot_of[pj["catchPoint"]["parent"]]][0]
    entries.append(("catch", hand[0], hand[2] + pj["catchPoint"]["x"], hand[3] + pj["catchPoint"]["y"]))
    entries.append(("ray_origin", "root", pj["rayOrigin"]["x"], pj["rayOrigin"]["y"]))
    entries.append(("ik_Attack", "root", *cfg["reach"]))
    shown = set(pj["setupShown"])
    slots = []
    for p, v in sorted(P.items(), key=lambda kv: kv[1]["order"]):
        if v["slot"] in [s["name"] for s in slots]:
            continue
        show = [q for q, w in P.items() if w["slot"] == v["slot"] and q in shown]
        slots.append(dict({"name": v["slot"], "bone": v["slot"]}, **({"attachment": show[0]} if show else {})))
    default = {}
    for p, v in P.items():
        default.setdefault(v["slot"], {})[p] = part_attachment(v)
    aims = [{"name": "aim_attack", "bones": ["arm_upper_right", "arm_lower_right"], "tip": "hand_right",
             "target": "ik_Attack", "mix": 0, "bendPositive": False}]
    height = max(top_of(v) for p, v in P.items() if p in shown)
    return skeleton_doc(name, height + 0.05, bone_list(entries), slots, [{"name": "default", "attachments": default}],
                        aims, ["l", "r"], monster_anims(name, cfg))


def m_base(a, cfg, eyes=None, mouth=None):
    """Eyes and mouth unless already keyed, and Clanko's gear turning all the time."""
    eye_slot, glow = cfg["eyes"][0], cfg["eyes"][1]
    if "attachment" not in a.slots.get(eye_slot, {}):
        a.show(eye_slot, (0, eyes or glow))
    if mouth and "attachment" not in a.slots.get("mouth", {}):
        a.show("mouth", (0, mouth))
    if cfg["gear"]:
        a.rot(cfg["gear"], (0, 0, "linear"), (a.duration, -360 * max(1, round(a.duration / 1.2)), "linear"))
    return a


def m_cycle(name, cfg, dur, step, arms, lean, bob, eyes=None, mouth=None, carry=False, arm_off=(0, 0), wide=0):
    a = Anim(name, dur)
    c = cfg["curve"]
    ll, lr = cfg["legs"]
    a.swing(ll, step, 0, 0).swing(lr, step, 0, 0.5)
    if cfg["knees"]:
        kl, kr = cfg["knees"]
        a.swing(kl, step * 0.6, -step * 0.6, 0.25).swing(kr, step * 0.6, -step * 0.6, 0.75)
    a.swing("arm_upper_left", arms, arm_off[0] - wide, 0.5)
    a.swing("arm_lower_left", arms * 0.5, 8, 0.35)
    if carry:
        a.swing("arm_upper_right", 4, 160, 0.2).hold("arm_lower_right", -10)
        a.show("hand_right", (0, "hand_right_closed"))
    else:
        a.swing("arm_upper_right", arms, arm_off[1] + wide, 0)
        a.swing("arm_lower_right", arms * 0.5, 8, 0.85)
    a.swing("body", bob / 2, bob / 2, 0.25, 2, "move")
    a.swing("body", 2.5, lean, 0.25, 2)
    a.swing("head", 2, 0, 0.4, 2)
    a.swing("shadow", 0.04, -0.02, 0.25, 2, "scale", "x")
    a.event((0, "l"), (dur / 2, "r"))
    if c == "linear":  # a machine walks in jerks
        for tl in a.bones.values():
            for keys in tl.values():
                for k in keys:
                    k["curve"] = "linear"
    return m_base(a, cfg, eyes, mouth)


def m_idle(name, cfg, dur=1.8, mouth=None, carry=False, eyes=None):
    a = Anim(name, dur)
    a.swing("body", 0.012, 0.012, 0, 1, "scale").swing("body", 0.01, -0.01, 0.5, 1, "move")
    a.swing("head", 2.5, 0, 0.2)
    a.swing("arm_upper_left", 4, 2, 0.1).swing("arm_lower_left", 6, 4, 0.3)
    if carry:
        a.swing("arm_upper_right", 3, 160, 0.6).hold("arm_lower_right", -10)
        a.show("hand_right", (0, "hand_right_closed"))
    else:
        a.swing("arm_upper_right", 4, -2, 0.6).swing("arm_lower_right", 6, -4, 0.8)
    eye_slot = cfg["eyes"][0]
    a.tint(eye_slot, (0, "ffffffff"), (dur * 0.6, "ffffffff"), (dur * 0.65, "ffffff60"), (dur * 0.72, "ffffffff"))
    return m_base(a, cfg, eyes, mouth or "mouth_closed")


def m_attack(name, cfg, hit=True, dur=0.9):
    a = Anim(name, dur)
    t_wind, t_reach, t_grab = dur * 0.28, dur * 0.45, dur * 0.5
    a.rot("arm_upper_right", (0, 0), (t_wind, -35, "easeOut"), (t_reach, 60), (dur, 160 if hit else 0))
    a.rot("arm_lower_right", (0, 0), (t_wind, 20), (t_reach, 0), (dur, -10 if hit else 0))
    a.aim("aim_attack", (0, 0), (t_wind, 0), (t_reach, 1, "easeOut"), (t_grab + dur * 0.08, 1),
          (dur * 0.85, 0), (dur, 0))
    a.rot("body", (0, 0), (t_wind, 7), (t_reach, -10, "easeOut"), (dur * 0.8, -3), (dur, 0))
    if hit:
        a.rot("head", (0, 0), (t_wind, 6), (t_reach, -6), (dur, 0))
    else:  # shakes it off
        a.rot("head", (0, 0), (t_wind, 6), (t_reach, -6), (dur * 0.62, 9), (dur * 0.72, -9), (dur * 0.82, 6), (dur, 0))
    a.rot("arm_upper_left", (0, 0), (t_wind, 20), (t_reach, -25), (dur, 0))
    a.show("hand_right", (0, "hand_right_open"), (t_grab, "hand_right_closed"),
           *([] if hit else [(dur * 0.8, "hand_right_open")]))
    eye_slot, glow, angry, dazed = cfg["eyes"]
    a.show(eye_slot, (0, angry), *([] if hit else [(dur * 0.6, dazed)]))
    a.show("mouth", (0, "mouth_closed"), (t_wind, "mouth_open"), (dur * 0.8, "mouth_closed" if not hit else "mouth_open"))
    return m_base(a, cfg)


def monster_anims(name, cfg):
    eye_slot, glow, angry, dazed = cfg["eyes"]
    A = [m_idle("idle", cfg), m_idle("open_idle", cfg, mouth="mouth_open"),
         m_idle("idle_carry", cfg, carry=True, mouth="mouth_open"),
         m_cycle("walk", cfg, 1.1, cfg["step"], 14, -2, 0.03),
         m_cycle("run", cfg, 0.7, cfg["run_step"], 28, -8, 0.06, eyes=angry, mouth="mouth_open"),
         m_cycle("run_X", cfg, 0.7, cfg["run_step"], 10, -6, 0.06, eyes=angry, mouth="mouth_open", wide=70),
         m_cycle("run_carry", cfg, 0.7, cfg["run_step"], 24, -6, 0.05, mouth="mouth_open", carry=True),
         m_attack("attack", cfg, hit=True), m_attack("attack_miss", cfg, hit=False, dur=1.0)]
    for side, sign in (("left", 1), ("right", 1)):
        a = Anim("attack_" + side, 0.6)
        a.rot("arm_upper_" + side, (0, 0), (0.15, -40 * sign), (0.3, 110 * sign, "easeOut"), (0.6, 0))
        a.rot("arm_lower_" + side, (0, 0), (0.15, 30), (0.3, 0), (0.6, 0))
        a.rot("body", (0, 0), (0.15, 5), (0.3, -8), (0.6, 0))
        a.show("hand_" + side, (0, "hand_%s_open" % side), (0.3, "hand_%s_closed" % side), (0.5, "hand_%s_open" % side))
        A.append(m_base(a, cfg, angry, "mouth_open"))
    scan = Anim("scan", 1.5)  # played on track 1 over the idle: only the head and eyes move
    scan.rot("head", (0, 0), (0.3, 14), (0.6, 14), (0.9, -14), (1.2, -14), (1.5, 0))
    scan.show(eye_slot, (0, angry), (1.3, glow))
    scan.tint(eye_slot, (0, "ffffffff"), (0.45, "ffffff70"), (0.6, "ffffffff"), (1.05, "ffffff70"), (1.2, "ffffffff"))
    A.append(scan)
    dance = Anim("dance", 1.2)
    dance.swing("arm_upper_left", 22, 150, 0).swing("arm_upper_right", 22, 150, 0.5)
    dance.swing("arm_lower_left", 15, -10, 0.2).swing("arm_lower_right", 15, -10, 0.7)
    dance.swing("body", 6, 0, 0).swing("body", 0.06, 0.06, 0.25, 2, "move")
    dance.swing("head", 5, 0, 0.5)
    dance.swing(cfg["legs"][0], 8, -4, 0, 2).swing(cfg["legs"][1], 8, 4, 0.5, 2)
    dance.show("hand_left", (0, "hand_left_open")).show("hand_right", (0, "hand_right_open"))
    A.append(m_base(dance, cfg, glow, "mouth_open"))
    lose = Anim("lose", 1.6)  # slumped from the start, so playing it once or looping both read
    lose.swing("head", 4, -18, 0).swing("body", 2, -5, 0.25)
    lose.scale("body", (0, 1.03, 0.93), (0.8, 1.04, 0.91), (1.6, 1.03, 0.93))
    lose.swing("arm_upper_left", 3, -6, 0.5).swing("arm_upper_right", 3, 6, 0)
    lose.hold("arm_lower_left", 10).hold("arm_lower_right", -10)
    lose.tint(eye_slot, (0, "ffffffb0"), (0.8, "ffffff80"), (1.6, "ffffffb0"))
    A.append(m_base(lose, cfg, dazed, "mouth_closed"))
    fear = Anim("fear", 1.0)
    fear.move("root", (0, 0, 0), (0.2, -0.25, 0.1, "easeOut"), (0.4, -0.3, 0, "easeIn"), (1.0, -0.3, 0))
    fear.rot("body", (0, 0), (0.2, 12), (0.5, 6), (0.7, 9), (1.0, 7))
    fear.rot("arm_upper_left", (0, 0), (0.2, 140), (1.0, 120)).rot("arm_upper_right", (0, 0), (0.2, 150), (1.0, 130))
    fear.show("hand_left", (0, "hand_left_open")).show("hand_right", (0, "hand_right_open"))
    fear.swing("head", 5, 6, 0, 4)
    A.append(m_base(fear, cfg, dazed, "mouth_open"))
    jump = Anim("jump", 0.8)
    jump.move("body", (0, 0, 0), (0.15, 0, -0.12), (0.4, 0, 0.6, "easeOut"), (0.65, 0, 0, "easeIn"),
              (0.72, 0, -0.1), (0.8, 0, 0))
    jump.move(cfg["legs"][0], (0, 0, 0), (0.4, 0, 0.45, "easeOut"), (0.65, 0, 0, "easeIn"), (0.8, 0, 0))
    jump.move(cfg["legs"][1], (0, 0, 0), (0.4, 0, 0.45, "easeOut"), (0.65, 0, 0, "easeIn"), (0.8, 0, 0))
    jump.rot("arm_upper_left", (0, 0), (0.4, 150), (0.8, 0)).rot("arm_upper_right", (0, 0), (0.4, 150), (0.8, 0))
    jump.scale("shadow", (0, 1, 1), (0.4, 0.6, 0.6), (0.65, 1, 1), (0.8, 1, 1))
    A.append(m_base(jump, cfg, angry, "mouth_open"))
    return A


# ------------------------------------------------------------------ main
def dump(v, indent=""):
    """JSON with one line per key, bone, slot or attachment, so diffs stay readable."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) <= 100 or not isinstance(v, (dict, list)) or all(not isinstance(x, (dict, list)) for x in (
            v.values() if isinstance(v, dict) else v)):
        return flat
    inner = indent + "  "
    if isinstance(v, dict):
        items = [inner + json.dumps(k) + ": " + dump(x, inner) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    return "[\n" + ",\n".join(inner + dump(x, inner) for x in v) + "\n" + indent + "]"


def documents():
    docs = {os.path.join(OUT_SKELETONS, "survivor.json"): survivor_skeleton(),
            os.path.join(OUT_GRAPHS, "survivor.json"): SURVIVOR_GRAPH}
    for m in MONSTERS:
        docs[os.path.join(OUT_SKELETONS, m + ".json")] = monster_skeleton(m)
        docs[os.path.join(OUT_GRAPHS, m + ".json")] = monster_graph(m)
    return docs


def main(argv):
    check = "--check" in argv
    stale = []
    for path, doc in documents().items():
        text = dump(doc) + "\n"
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if check:
            if old != text:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run tools/gen_skeletons.py):", *[os.path.relpath(p, ROOT) for p in stale], sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
