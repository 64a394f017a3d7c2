#!/usr/bin/env python3
"""Writes the six level maps content/levels/Level_1.tmj .. Level_6.tmj and the two tutorial maps
TutorialScene.tmj and TutorialMode3Scene.tmj (standard library only).

    python3 tools/gen_levels.py [--out DIR] [--png DIR] [--print]

Each level is drawn below as text, one character a tile, top row first, with its rooms (floor
styles) and, on the train levels, the train. The maps are Tiled JSON with object layers only, so a
designer can open and move things in Tiled; re-running this script overwrites such edits.
--png writes a quick picture of each level for checking the layout by eye (not content).

Legend (tiles):
  #  wall                     =  solid, not drawn (the track and the train)
  D  sliding door tile        F  folding door tile (a door is a run of them across a wall gap)
  s  door switch in a wall    (one switch on every face of the tile that has floor; opens the nearest door)
  K Q Z  wall with a blackboard, a wall clock, an exit sign on it
  .  floor                    S  start point   E  end point (train door)
  C  cabinet                  1-4  vent, vents with the same digit connect
  M  mission spot (dealt)     X  machine       B  monster spawn
  lower-case letters: props, see PROPS (a run of one letter is one prop; some block movement)
Tutorial maps only:
  *  the target object        %  barrier tile (solid until the machine is done; a run is one barrier)
  and in the plan: mission_kind (the spot's fixed kind), guide (the guide line, tile-edge points),
  exit_y (world y at or below which the last tutorial ends)
"""

import argparse
import json
import os
import struct
import sys
import zlib

TILE = 32
VIEW_RADIUS = 1.2
PATH_CLEARANCE = 0.4
CELL_SIZE = 2

# letter: (picture, blocks movement)
PROPS = {
    "a": ("props/sofa", True),
    "b": ("props/bookshelf", True),
    "c": ("props/office_chair", False),
    "d": ("props/desk", True),
    "e": ("props/barrel", True),
    "f": ("props/fire_extinguisher", False),
    "g": ("props/plant", False),
    "h": ("props/hospital_bed", True),
    "i": ("props/iv_stand", False),
    "j": ("props/table_round", True),
    "k": ("props/school_desk", True),
    "l": ("props/pallet", True),
    "m": ("props/locker_row", True),
    "n": ("props/bench", True),
    "o": ("props/boxes", True),
    "p": ("props/printer", True),
    "q": ("props/vending_machine", True),
    "r": ("props/rug", False),
    "t": ("props/ticket_machine", True),
    "u": ("props/trash_can", False),
    "v": ("props/wheelchair", False),
    "w": ("props/water_cooler", True),
    "x": ("props/crate", True),
    "y": ("props/copier", True),
    "z": ("props/shelf", True),
    "^": ("props/cone", False),
    "+": ("props/curtain", False),
    "!": ("props/lamp_post", True),
}
WALL_DECOR = {"K": "props/blackboard", "Q": "props/wall_clock", "Z": "props/exit_sign"}
WALLS = set("#s") | set(WALL_DECOR)
SOLID = WALLS | {"="}
DOORS = {"D": "sliding", "F": "folding"}
VENTS = set("1234")

# ---------------------------------------------------------------------------------------------
# The levels. Rooms are (name, floor style, first column, first row, last column, last row); later
# rooms are drawn over earlier ones. Train parts are (picture, columns, rows, shakes) the same way.

LEVEL_1 = dict(  # an office
    kind="normal", wall_style="office_carpet",
    rows=[
        "############################################",
        "#g.........C.......g#B........C#bbb.....B..#",
        "#...................#..........#...........#",
        "#..dd..dd..dd..dd...#...jj.....#...dd......#",
        "#..c...c...c...c........jj.....#...c....M..#",
        "#..............................#...........#",
        "#..dd..dd..M...dd...........M..s...........#",
        "#..c...c.......c....#..........D.........2.#",
        "#...................#..........D...........#",
        "#...M...............#g.........#......aa...#",
        "#1................u.#..........#g.........C#",
        "#Q######...####DDs#######FFs########...#####",
        "#f....................C....................#",
        "#..........................................#",
        "#..........................................#",
        "#g...............................C.........#",
        "##Z##...#########...########sDD#######..####",
        "#g..........g#q......w.2.#........#........#",
        "#............#...........#........#y.......#",
        "#..SS........#...........s....M...#y.......#",
        "#..SS........#...jj......F........#........#",
        "#............#...jj..M...F.zz..zz.#....M...#",
        "#........................#........#........#",
        "#........................#.zz..zz..........#",
        "#.......aaa..............#......B.........p#",
        "#............#...........#.................#",
        "#g...rrr....f#u.......C..#1.......#.......C#",
        "############################################",
    ],
    rooms=[
        ("building", "office_carpet", 1, 1, 42, 26),
        ("meeting room", "office_carpet_alt", 21, 1, 30, 10),
        ("hall", "office_carpet_alt", 1, 12, 42, 15),
        ("lobby", "school_lino", 1, 17, 12, 26),
        ("kitchen", "hospital_tiles", 14, 17, 24, 26),
        ("server room", "warehouse_concrete", 26, 17, 33, 26),
        ("copy room", "office_carpet_alt", 35, 17, 42, 26),
    ],
)

LEVEL_2 = dict(  # a school
    kind="normal", wall_style="school_lino",
    rows=[
        "#####K################K##############Q########",
        "#1...........gC#...........g..#............B.#",
        "#..............#..............#..............#",
        "#.kk..kk..kk...F..kk..kk..kk..#...jj.........#",
        "#..............F......M.......#...jj.......M.#",
        "#.kk..kk.M.....s..kk..kk..kk..#..............#",
        "#..............#..............#..nnn.........#",
        "#g.............#3............C#g............2#",
        "####...##########...##DDs########DDs####...###",
        "#f........mmm...............................C#",
        "#............................................#",
        "#............................................#",
        "#....................g.......................#",
        "#....#####...########....#####...########....#",
        "#....#b.b......b.b.2#....#C............g#....#",
        "#...................D....s..aa....M..........#",
        "#.......M...........D....F...................#",
        "#....#..............s....F..........jj.......#",
        "#....#C....jj.......#....#3.........jj.w#..u.#",
        "#....###Z############sDDs################....#",
        "#g.........g#n..................1#..........2#",
        "#...........#....................#...........#",
        "#..SS.......#......^......^......#mmmm.......#",
        "#..SS.......#....................#...........#",
        "#....................M...........s.....M.....#",
        "#................................D...........#",
        "#..................^......^......D...........#",
        "#....aaa....#....................#mmmm.......#",
        "#...rrr....f#C.nnnnn.....nnnnn..B#..........C#",
        "##############################################",
    ],
    rooms=[
        ("building", "school_lino", 1, 1, 44, 28),
        ("classroom A", "school_lino_alt", 1, 1, 14, 7),
        ("classroom B", "school_lino_alt", 16, 1, 29, 7),
        ("music room", "office_carpet", 31, 1, 44, 7),
        ("library", "office_carpet_alt", 6, 14, 19, 18),
        ("staff room", "office_carpet", 26, 14, 39, 18),
        ("entrance", "hospital_tiles", 1, 20, 11, 28),
        ("gym", "warehouse_concrete_alt", 13, 20, 32, 28),
        ("changing room", "hospital_tiles_alt", 34, 20, 44, 28),
    ],
)

LEVEL_3 = dict(  # a train station, the train along the top
    kind="train", wall_style="train_platform",
    rows=[
        "################################################",
        "#==============================================#",
        "#==============================================#",
        "#==============================================#",
        "#==============================================#",
        "#==============================================#",
        "#==============================================#",
        "#......................EE.....................2#",
        "#.........X....................................#",
        "#...!..........!..........!..........!.........#",
        "#...M..nnn...........t.........nnn.............#",
        "#..............................................#",
        "#.....q..............................M.........#",
        "#...............................B..............#",
        "#1..........C......u.........^.....C..........g#",
        "###Z##....############....#####Q######....######",
        "#g.........g.#..................C.#...........C#",
        "#............#................B...s............#",
        "#..M.........F..t..t........t..t..D...........X#",
        "#............F....................D............#",
        "#............s....M...............#...........z#",
        "#..n.....n...#....................#...........z#",
        "#..n.....n...#..........jj##sDD####......M....z#",
        "#............#..........jj#.......#............#",
        "#..SS.....................#.....X.#mmmm........#",
        "#..SS.....................#....................#",
        "#.........................#...M................#",
        "#............#............#.......#....B.......#",
        "#g..rrr.....C#2...........#......C#1...........#",
        "################################################",
    ],
    rooms=[
        ("track bed", "warehouse_concrete", 1, 1, 46, 6),
        ("platform", "train_platform", 1, 7, 46, 14),
        ("platform edge", "train_platform_alt", 1, 7, 46, 7),
        ("station", "train_platform", 1, 15, 46, 28),
        ("waiting room", "school_lino", 1, 16, 12, 28),
        ("control room", "office_carpet", 27, 23, 33, 28),
        ("maintenance", "warehouse_concrete", 35, 16, 46, 28),
    ],
    train=[
        ("tiles/rail_track", 1, 2, 46, 5, False),
        ("props/train_car", 2, 1, 15, 6, True),
        ("props/train_car", 17, 1, 30, 6, True),
        ("props/train_car", 32, 1, 45, 6, True),
    ],
)

LEVEL_4 = dict(  # a hospital
    kind="normal", wall_style="hospital_tiles",
    rows=[
        "##########################################",
        "#1.h+.h+.h+.h+.h..#..C.#B..........hh...C#",
        "#i.h+.h+.h+.h+.h.C#....s.................#",
        "#......................F...jj............#",
        "#......M...............F...jj.....M......#",
        "#......................#................z#",
        "#.................#....#................z#",
        "#............M....#.................i...z#",
        "#i................s.............B........#",
        "#h........h..h..h.D....#............v...2#",
        "#h........h..h..h.D....#g................#",
        "##Q##...###########....#######Z###...#####",
        "#g......................................f#",
        "#........................................#",
        "#........................................#",
        "#v.................C.....................#",
        "############...####....####...#####sDD####",
        "#g.....n.n.n.....2#....#zzz....#.........#",
        "#.................#....#.......#........C#",
        "#..M..............#....s......z#..jj.....#",
        "#.................#....D...M..z#..jj.....#",
        "#............aaa..#....D......z#.........#",
        "#......................#.......#......w..#",
        "#..SS..................#...o...#.........#",
        "#..SS..................#............M....#",
        "#.................#....#.................#",
        "#g...rrr.........C#C...#1.....C#B........#",
        "##########################################",
    ],
    rooms=[
        ("building", "hospital_tiles", 1, 1, 40, 26),
        ("ward", "hospital_tiles_alt", 1, 1, 17, 10),
        ("operating room", "hospital_tiles_alt", 24, 1, 40, 10),
        ("reception", "school_lino", 1, 17, 17, 26),
        ("pharmacy", "office_carpet_alt", 24, 17, 30, 26),
        ("lab", "hospital_tiles_alt", 32, 17, 40, 26),
    ],
)

LEVEL_5 = dict(  # a warehouse
    kind="normal", wall_style="warehouse_concrete",
    rows=[
        "##############################################",
        "#1ll.....xx.........B.......ee..C.#dd......B.#",
        "#.................................#c.........#",
        "#....M..................M.........D..........#",
        "#..zzzzzzz....zzzzzzz....zzzzzzz..D...dd.....#",
        "#.................................s...c....M.#",
        "#...........xx....................#..........#",
        "#.................................#p.........#",
        "#..........................x......#y........3#",
        "#..zzzzzzz....zzzzzzz....zzzzzzz..######...###",
        "#.................................#q.w.......#",
        "#.......M............^............#..........#",
        "#....................................jj......#",
        "#....................................jj...M..#",
        "#..zzzzzzz....zzzzzzz....zzzzzzz.............#",
        "#.................................#aa........#",
        "#......................M..........#..........#",
        "#.....x...........................#..........#",
        "#2..................ee...........C#1........C#",
        "#####....######...########DDs#########...#####",
        "#g.....................#e.................e.2#",
        "#..........ll..........s.....................#",
        "#..SS......ll..........F...xx.......xx.......#",
        "#..SS..................F...xx..M....xx.......#",
        "#...............xx.....#.....................#",
        "#...............xx.....#...............B.....#",
        "#oo......^.....^......C#3...................C#",
        "##############################################",
    ],
    rooms=[
        ("building", "warehouse_concrete", 1, 1, 44, 26),
        ("office", "office_carpet", 35, 1, 44, 8),
        ("break room", "school_lino", 35, 10, 44, 18),
        ("loading dock", "warehouse_concrete_alt", 1, 20, 22, 26),
        ("cold storage", "hospital_tiles", 24, 20, 44, 26),
    ],
)

LEVEL_6 = dict(  # an underground station, the train along the bottom
    kind="train", wall_style="train_platform",
    rows=[
        "################Q###########################",
        "#g........g#q.w.....2.#dd.....XB#mmmmm...C.#",
        "#..........#..........#c........#..........#",
        "#..........#..jj..jj..#...zzz...D..........#",
        "#..SS......F..jj..jj..#.........D...mmmm...#",
        "#..SS......F..........#...M.....s..........#",
        "#..........s......M...#yp.......#......M...#",
        "#..........#....................#..........#",
        "#..........#..n....n...3........#mmmmm.....#",
        "#g...rrr..1#u........C#C........#B........2#",
        "####...########...######sDD##..######...####",
        "#f........................................g#",
        "#......t..t...........M.............t..t...#",
        "#..........................................#",
        "#...nnn.........!.........!.........nnn....#",
        "#..........................................#",
        "#C..........................C.............3#",
        "####....###########......#####Z######...####",
        "#1................................#........#",
        "#.................................s..z.....#",
        "#...!.......M.........!...........D..z.....#",
        "#.....X...........................D..z...X.#",
        "#.................................#........#",
        "#......n.n..........B.............#..M....C#",
        "#.....................EE..........##########",
        "#==========================================#",
        "#==========================================#",
        "#==========================================#",
        "#==========================================#",
        "#==========================================#",
        "#==========================================#",
        "############################################",
    ],
    rooms=[
        ("building", "train_platform", 1, 1, 42, 30),
        ("entrance", "school_lino", 1, 1, 10, 9),
        ("kiosk", "hospital_tiles", 12, 1, 21, 9),
        ("security office", "office_carpet", 23, 1, 31, 9),
        ("staff lockers", "warehouse_concrete", 33, 1, 42, 9),
        ("platform edge", "train_platform_alt", 1, 24, 33, 24),
        ("maintenance", "warehouse_concrete_alt", 35, 18, 42, 23),
        ("track bed", "warehouse_concrete", 1, 25, 42, 30),
    ],
    train=[
        ("tiles/rail_track", 1, 26, 42, 29, False),
        ("props/train_car", 2, 25, 14, 30, True),
        ("props/train_car", 16, 25, 28, 30, True),
        ("props/train_car", 30, 25, 42, 30, True),
    ],
)

LEVELS = {1: LEVEL_1, 2: LEVEL_2, 3: LEVEL_3, 4: LEVEL_4, 5: LEVEL_5, 6: LEVEL_6}

# The tutorial scenes. The first map serves the first two nights: the start point and the target
# object are shown on the first, the mission spot on the second. The second map is the machine
# night's: the machine in the top room, a barrier across the way down, the gate, the yard below.
TUTORIAL_1 = dict(
    kind="tutorial", wall_style="office_carpet", mission_kind="ReplaceWaterJug",
    rows=[
        "############################",
        "#g.........bbb...........gw#",
        "#..........................#",
        "#.............M............#",
        "#..........................#",
        "#..SS......................#",
        "#..SS.........rrrr.........#",
        "#.............rrrr.........#",
        "#..........................#",
        "#.....................*....#",
        "#..........................#",
        "#......jj..................#",
        "#......jj............oo....#",
        "#....................oo....#",
        "#..........................#",
        "#..........................#",
        "#g......u.............u...g#",
        "############################",
    ],
    rooms=[("room", "office_carpet", 1, 1, 26, 16), ("rug", "office_carpet_alt", 10, 5, 19, 9)],
)

TUTORIAL_3 = dict(
    kind="tutorial", wall_style="warehouse_concrete", exit_y=-19.0,
    guide=[(11.0, 27.5), (11.0, 33.0), (11.0, 45.0)],
    rows=[
        "######################",
        "#g..................g#",
        "#....................#",
        "#.........SS.........#",
        "#.........SS.........#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#..xx................#",
        "#..xx................#",
        "#....................#",
        "#................X...#",
        "#....................#",
        "#e..................e#",
        "#########%%%%#########",
        "#g..................g#",
        "#....................#",
        "#...ll..........ll...#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#e..................e#",
        "#....................#",
        "#...ll..........ll...#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#u..................u#",
        "#....................#",
        "########sDDDDs########",
        "#....................#",
        "#....................#",
        "#^..................^#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#^..................^#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#^..................^#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#g..................g#",
        "######################",
    ],
    rooms=[("machine room", "warehouse_concrete", 1, 1, 20, 13),
           ("hall", "warehouse_concrete_alt", 1, 14, 20, 28),
           ("yard", "train_platform", 1, 29, 20, 46)],
)

TUTORIALS = {"TutorialScene": TUTORIAL_1, "TutorialMode3Scene": TUTORIAL_3}


# ---------------------------------------------------------------------------------------------
# Reading a level drawing.

class LevelError(Exception):
    pass


def components(cells):
    """Groups (col, row) cells into 4-connected runs, each sorted."""
    cells = set(cells)
    out = []
    while cells:
        seed = min(cells)
        stack, group = [seed], []
        cells.discard(seed)
        while stack:
            c, r = stack.pop()
            group.append((c, r))
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n in cells:
                    cells.discard(n)
                    stack.append(n)
        out.append(sorted(group))
    out.sort()
    return out


def bbox(cells):
    cs = [c for c, _ in cells]
    rs = [r for _, r in cells]
    return min(cs), min(rs), max(cs), max(rs)


def rectangles(cells):
    """Covers a set of tiles with few axis-aligned rectangles (greedy, row by row)."""
    todo = set(cells)
    out = []
    for r0 in range(0, 1 + max((r for _, r in todo), default=-1)):
        c0 = 0
        while True:
            row = sorted(c for c, r in todo if r == r0 and c >= c0)
            if not row:
                break
            c0 = row[0]
            c1 = c0
            while (c1 + 1, r0) in todo:
                c1 += 1
            r1 = r0
            while all((c, r1 + 1) in todo for c in range(c0, c1 + 1)):
                r1 += 1
            for c in range(c0, c1 + 1):
                for r in range(r0, r1 + 1):
                    todo.discard((c, r))
            out.append((c0, r0, c1, r1))
            c0 = c1 + 1
    return out


class Level:
    def __init__(self, name, plan):
        self.name = name
        self.plan = plan
        self.rows = plan["rows"]
        self.h = len(self.rows)
        self.w = len(self.rows[0])
        for i, row in enumerate(self.rows):
            if len(row) != self.w:
                raise LevelError("%s: row %d has %d tiles, not %d" % (name, i, len(row), self.w))
        if self.w % 2 or self.h % 2:
            raise LevelError("%s: map sides must be even so tile edges fall on whole units" % name)

    def at(self, c, r):
        if 0 <= c < self.w and 0 <= r < self.h:
            return self.rows[r][c]
        return "#"

    def tiles(self, chars):
        return [(c, r) for r in range(self.h) for c in range(self.w) if self.rows[r][c] in chars]

    def blocking_props(self):
        runs = []
        for letter, (picture, blocks) in PROPS.items():
            for run in components(self.tiles(letter)):
                runs.append((letter, picture, blocks, run))
        runs.sort(key=lambda x: x[3][0])
        return runs

    def walkable(self, c, r):
        ch = self.at(c, r)
        if ch in SOLID or ch == "C" or ch in DOORS or ch == "%":
            return False
        if ch in PROPS and PROPS[ch][1]:
            return False
        return True


# ---------------------------------------------------------------------------------------------
# Writing Tiled JSON.

SIDES = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


class MapWriter:
    def __init__(self, level):
        self.level = level
        self.next_id = 1
        self.layers = []

    def obj(self, name, x, y, w=0.0, h=0.0, props=None, point=False, polygon=None):
        o = {"id": self.next_id, "name": name, "type": "", "rotation": 0, "visible": True,
             "x": round(x * TILE, 3), "y": round(y * TILE, 3), "width": round(w * TILE, 3),
             "height": round(h * TILE, 3)}
        if point:
            o["point"] = True
            o["width"] = o["height"] = 0
        if polygon is not None:
            o["width"] = o["height"] = 0
            o["polygon"] = [{"x": round(px * TILE, 3), "y": round(py * TILE, 3)} for px, py in polygon]
        if props:
            o["properties"] = sorted(props, key=lambda p: p["name"])
        self.next_id += 1
        return o

    def layer(self, name, objects):
        self.layers.append({"id": len(self.layers) + 1, "name": name, "type": "objectgroup",
                            "draworder": "index" if name == "MissionSpots" else "topdown",
                            "opacity": 1, "visible": True, "x": 0, "y": 0, "objects": objects})

    def tile_rect(self, name, c0, r0, c1, r1, props=None):
        return self.obj(name, c0, r0, c1 - c0 + 1, r1 - r0 + 1, props)

    def wall(self, name, c0, r0, c1, r1, drawn=True):
        w, h = c1 - c0 + 1, r1 - r0 + 1
        poly = [(0, 0), (w, 0), (w, h), (0, h)]
        props = None if drawn else [prop("drawn", "bool", False)]
        return self.obj(name, c0, r0, props=props, polygon=poly)


def open_side(level, c, r, prefer_away_from_wall=True):
    """The side of a tile that faces floor, preferring the one opposite a wall."""
    free = [s for s, (dc, dr) in SIDES.items() if level.walkable(c + dc, r + dr)]
    if not free:
        raise LevelError("%s: tile (%d, %d) has no floor beside it" % (level.name, c, r))
    if prefer_away_from_wall:
        for s in free:
            dc, dr = SIDES[OPPOSITE[s]]
            if not level.walkable(c + dc, r + dr):
                return s
    return free[0]


def build(level):
    plan = level.plan
    m = MapWriter(level)
    missions, targets, vents, doors, switches = [], [], [], [], []

    # Floors: every tile that is not solid must lie in a room.
    floors = [m.tile_rect(n, c0, r0, c1, r1, [prop("floorStyle", "string", style)])
              for n, style, c0, r0, c1, r1 in plan["rooms"]]
    for c, r in level.tiles("".join(sorted(set(map(chr, range(32, 127))) - SOLID))):
        if not any(c0 <= c <= c1 and r0 <= r <= r1 for _, _, c0, r0, c1, r1 in plan["rooms"]):
            raise LevelError("%s: floor tile (%d, %d) lies in no room" % (level.name, c, r))
    m.layer("Floors", floors)

    walls = [m.wall("wall", *rect) for rect in rectangles(level.tiles(WALLS))]
    walls += [m.wall("train bed", *rect, drawn=False) for rect in rectangles(level.tiles("="))]
    props_out = []
    for letter, picture, blocks, run in level.blocking_props():
        c0, r0, c1, r1 = bbox(run)
        if len(run) != (c1 - c0 + 1) * (r1 - r0 + 1):
            raise LevelError("%s: prop %r at (%d, %d) is not a rectangle" % (level.name, letter, c0, r0))
        props_out.append(m.tile_rect(picture.split("/")[1], c0, r0, c1, r1, [prop("picture", "string", picture)]))
        if blocks:
            walls.append(m.wall("under " + picture.split("/")[1], c0, r0, c1, r1, drawn=False))
    for ch, picture in WALL_DECOR.items():
        for c, r in level.tiles(ch):
            # Only a wall's lower face is seen from above, so decor hangs there, over floor.
            if not level.walkable(c, r + 1):
                raise LevelError("%s: %s at (%d, %d) has no floor below it" % (level.name, picture, c, r))
            props_out.append(m.obj(picture.split("/")[1], c + 0.1, r + 0.5, 0.8, 0.8,
                                   [prop("picture", "string", picture)]))
    m.layer("Walls", walls)
    m.layer("Props", props_out)

    cabinets = []
    for c, r in level.tiles("C"):
        cabinets.append(m.tile_rect("cabinet", c, r, c, r, [prop("side", "string", open_side(level, c, r))]))
    m.layer("Cabinets", cabinets)

    def target(name, x, y):
        t = m.obj(name, x, y, point=True)
        targets.append(t)
        return t["id"]

    for c, r in level.tiles(VENTS):
        side = open_side(level, c, r)
        dc, dr = SIDES[side]
        vent = m.tile_rect("vent", c, r, c, r, [prop("group", "string", level.at(c, r))])
        vent["properties"].append(prop("exit", "object", target("vent exit", c + dc + 0.5, r + dr + 0.5)))
        vent["properties"].sort(key=lambda p: p["name"])
        vents.append(vent)

    # Mission spots in reading order: the first seven of the list are the ones dealt a kind.
    for c, r in level.tiles("M"):
        kind = plan.get("mission_kind")
        spot = m.obj("mission spot", c + 0.5 - 0.75, r + 0.5 - 0.75, 1.5, 1.5,
                     [prop("missionKind", "string", kind)] if kind else [prop("randomMission", "bool", True)])
        spot["properties"].append(prop("moveToTarget", "object", target("mission target", c + 0.5, r + 0.5)))
        spot["properties"].sort(key=lambda p: p["name"])
        missions.append(spot)

    door_runs = []
    for ch, kind in DOORS.items():
        for run in components(level.tiles(ch)):
            door_runs.append((kind, bbox(run)))
    door_runs.sort(key=lambda d: (d[1][1], d[1][0]))
    for kind, (c0, r0, c1, r1) in door_runs:
        across = (c1 - c0) >= (r1 - r0)
        if across:
            towards = "right" if level.at(c1 + 1, r0) in WALLS else "left"
        else:
            towards = "up" if level.at(c0, r0 - 1) in WALLS else "down"
        d = m.tile_rect("door", c0, r0, c1, r1,
                        [prop("doorKind", "string", kind), prop("openTowards", "string", towards)])
        doors.append((d, (c0 + c1 + 1) / 2.0, (r0 + r1 + 1) / 2.0))
    for c, r in level.tiles("s"):
        if not doors:
            raise LevelError("%s: switch at (%d, %d) but no door" % (level.name, c, r))
        door = min(doors, key=lambda d: (d[1] - c - 0.5) ** 2 + (d[2] - r - 0.5) ** 2)[0]
        for side, (dc, dr) in SIDES.items():
            if level.walkable(c + dc, r + dr):
                x = c + 0.5 + 0.5 * dc
                y = r + 0.5 + 0.5 * dr
                switches.append(m.obj("switch", x, y, point=True, props=[prop("door", "object", door["id"])]))

    m.layer("MissionSpots", missions)
    m.layer("Vents", vents)
    m.layer("Targets", targets)
    m.layer("Doors", [d for d, _, _ in doors])
    m.layer("DoorSwitches", switches)

    def area_layer(name, ch, required):
        tiles = level.tiles(ch)
        if not tiles:
            if required:
                raise LevelError("%s: no %s" % (level.name, name))
            m.layer(name, [])
            return
        c0, r0, c1, r1 = bbox(tiles)
        m.layer(name, [m.tile_rect(name.lower() + " point", c0, r0, c1, r1)])

    area_layer("Start", "S", True)
    area_layer("End", "E", plan["kind"] == "train")
    m.layer("Machines", [m.obj("machine", c + 0.5, r + 0.5, point=True) for c, r in level.tiles("X")])
    m.layer("MonsterSpawns", [m.obj("monster spawn", c + 0.5, r + 0.5, point=True) for c, r in level.tiles("B")])
    train = []
    for picture, c0, r0, c1, r1, shakes in plan.get("train", []):
        train.append(m.tile_rect(picture.split("/")[1], c0, r0, c1, r1,
                                 [prop("animated", "bool", shakes), prop("picture", "string", picture)]))
    m.layer("Train", train)
    if plan["kind"] == "tutorial":
        tutorial = [m.obj("key", c + 0.5, r + 0.5, point=True) for c, r in level.tiles("*")]
        tutorial += [m.tile_rect("barrier", *rect) for rect in rectangles(level.tiles("%"))]
        tutorial += [m.obj("guide", c, r, point=True) for c, r in plan.get("guide", [])]
        m.layer("Tutorial", tutorial)
    map_props = []
    if "exit_y" in plan:
        map_props.append(prop("exitY", "float", plan["exit_y"]))

    return {
        "compressionlevel": -1,
        "height": level.h,
        "width": level.w,
        "infinite": False,
        "orientation": "orthogonal",
        "renderorder": "right-down",
        "tiledversion": "1.10.2",
        "version": "1.10",
        "type": "map",
        "tileheight": TILE,
        "tilewidth": TILE,
        "nextlayerid": len(m.layers) + 1,
        "nextobjectid": m.next_id,
        "properties": sorted([
            prop("cellSize", "int", CELL_SIZE),
            prop("levelKind", "string", plan["kind"]),
            prop("pathClearance", "float", PATH_CLEARANCE),
            prop("pathGridDepth", "int", level.h),
            prop("pathGridWidth", "int", level.w),
            prop("viewRadius", "float", VIEW_RADIUS),
            prop("wallStyle", "string", plan["wall_style"]),
        ] + map_props, key=lambda p: p["name"]),
        "tilesets": [],
        "layers": m.layers,
    }


# ---------------------------------------------------------------------------------------------
# A quick picture for checking a layout by eye.

STYLE_COLOURS = {
    "office_carpet": (92, 104, 140), "office_carpet_alt": (110, 120, 160),
    "school_lino": (150, 140, 100), "school_lino_alt": (170, 160, 120),
    "hospital_tiles": (170, 190, 200), "hospital_tiles_alt": (150, 180, 190),
    "warehouse_concrete": (120, 120, 120), "warehouse_concrete_alt": (140, 135, 120),
    "train_platform": (110, 110, 120), "train_platform_alt": (180, 160, 60),
    "train_carriage": (130, 90, 80), "train_carriage_alt": (150, 110, 90),
}


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(level, path, scale=16):
    w, h = level.w * scale, level.h * scale
    px = bytearray(w * h * 3)

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(h, int(y1))):
            row = y * w * 3
            for x in range(max(0, int(x0)), min(w, int(x1))):
                px[row + x * 3:row + x * 3 + 3] = bytes(colour)

    def tile(c, r, colour, inset=0):
        fill(c * scale + inset, r * scale + inset, (c + 1) * scale - inset, (r + 1) * scale - inset, colour)

    for _, style, c0, r0, c1, r1 in level.plan["rooms"]:
        fill(c0 * scale, r0 * scale, (c1 + 1) * scale, (r1 + 1) * scale, STYLE_COLOURS.get(style, (255, 0, 255)))
    # Faint grid lines, then the roaming lattice points that are clear of walls.
    for r in range(level.h):
        fill(0, r * scale, w, r * scale + 1, (60, 60, 60))
    for c in range(level.w):
        fill(c * scale, 0, c * scale + 1, h, (60, 60, 60))
    colours = {"#": (30, 30, 36), "s": (30, 30, 36), "=": (70, 20, 20), "C": (40, 90, 220), "M": (250, 220, 40),
               "S": (40, 230, 230), "E": (240, 60, 240), "X": (250, 140, 20), "B": (230, 30, 30),
               "D": (160, 60, 200), "F": (200, 120, 240)}
    for r in range(level.h):
        for c in range(level.w):
            ch = level.at(c, r)
            if ch in WALL_DECOR:
                tile(c, r, (30, 30, 36))
                tile(c, r, (120, 200, 120), scale // 3)
            elif ch in colours:
                tile(c, r, colours[ch], 0 if ch in "#s=DF" else 2)
                if ch == "s":
                    tile(c, r, (255, 255, 255), scale // 3)
            elif ch in VENTS:
                tile(c, r, (30, 160, 60), 2)
                tile(c, r, (0, 60, 0), scale // 3 + int(ch))
            elif ch in PROPS:
                tile(c, r, (130, 90, 50) if PROPS[ch][1] else (90, 150, 90), 1 if PROPS[ch][1] else 4)
    for _, c0, r0, c1, r1, _ in level.plan.get("train", []):
        fill(c0 * scale + 2, r0 * scale + 2, (c1 + 1) * scale - 2, (r1 + 1) * scale - 2, (100, 40, 40))
    for i in range(level.w // CELL_SIZE):
        for j in range(level.h // CELL_SIZE):
            # World point -> tile edge coordinates (origin top-left).
            x = i * CELL_SIZE - level.w // 2 + level.w / 2.0
            y = level.h / 2.0 - (j * CELL_SIZE - level.h // 2)
            clear = True
            for r in range(int(y - 2), int(y + 2)):
                for c in range(int(x - 2), int(x + 2)):
                    if level.at(c, r) in SOLID or level.at(c, r) == "C" or (
                            level.at(c, r) in PROPS and PROPS[level.at(c, r)][1]):
                        dx = max(c - x, 0, x - (c + 1))
                        dy = max(r - y, 0, y - (r + 1))
                        if dx * dx + dy * dy < VIEW_RADIUS ** 2:
                            clear = False
            if clear:
                fill(x * scale - 2, y * scale - 2, x * scale + 2, y * scale + 2, (255, 255, 255))
    write_png(path, w, h, px)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "levels"))
    parser.add_argument("--png", help="also write Level_N.png pictures into this folder")
    parser.add_argument("--print", action="store_true", help="print each map's text")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        maps = [("Level_%d" % n, plan) for n, plan in sorted(LEVELS.items())] + sorted(TUTORIALS.items())
        for name, plan in maps:
            level = Level(name, plan)
            doc = build(level)
            with open(os.path.join(args.out, name + ".tmj"), "w") as f:
                json.dump(doc, f, indent=1)
                f.write("\n")
            if args.png:
                os.makedirs(args.png, exist_ok=True)
                render(level, os.path.join(args.png, name + ".png"))
            if args.print:
                print(name)
                print("\n".join(level.rows))
    except LevelError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
