"""The world map's land: what lies on each of its 720 by 720 cells, and the two atlases that the ground is cut from.

A cell is a diamond. Each of its corners is grass, sand, snow or sea, and there is a ground tile for every combination
that the map holds, so that neighbours always match.
"""

import itertools
import math

from kit import noise, png
from kit import palette as p

FOLDER = "Prefabs/Model/World/map/"
SIDE = 720
SMALL = 100
HOME = (360, -720)  # Where the stand-in server puts the player's castle.
GRASS, SAND, SEA, SNOW = range(4)
GROUND_QUEUE = 1990
REGION = (30, 15)  # The map's regions are blocks of so many grid columns and rows.

# Tile ids by the corners: top, right, bottom, left. Tile 813 is not drawn, which shows the sea below.
FIRST_ATLAS = dict(zip(itertools.product((GRASS, SAND, SEA), repeat=4), itertools.count(814))) | {(SEA,) * 4: 813}
SECOND_ATLAS = dict(zip(itertools.product((GRASS, SNOW), repeat=4), itertools.count(923)))

# Rows of the table "world2object".
OAKS, PINES, AUTUMN_OAKS, SNOWY_PINES, ROCKS, DUNE_ROCKS, MOUNTAIN, SNOWY_MOUNTAIN, DEER = range(101, 110)


class Field:
    """Noise over the map, worked out on a coarse grid because there are a million corners."""

    STEP = 6

    def __init__(self, seed, size):
        scale = self.STEP / size
        columns, rows = range(SIDE // self.STEP + 2), range(2 * SIDE // self.STEP + 2)
        self.rows = [[noise.fractal(i * scale, j * scale, seed) for i in columns] for j in rows]

    def row(self, depth):
        """Its values at every whole x, so far south of the map's top."""
        j, t = divmod(max(depth, 0) / self.STEP, 1)
        coarse = [a + (b - a) * t for a, b in zip(self.rows[int(j)], self.rows[int(j) + 1])]
        return [a + (b - a) * n / self.STEP for a, b in zip(coarse, coarse[1:]) for n in range(self.STEP)]


def corner_kinds():
    """By depth and x. Home lies in a meadow, with a lake to its east."""
    height, dryness = Field(3, 40), Field(11, 90)
    for depth in range(2 * SIDE + 2):
        heights, latitude = height.row(depth), depth / (2 * SIDE)
        if abs(depth + HOME[1]) < 30:
            for x in range(HOME[0] - 30, HOME[0] + 30):
                from_lake = math.hypot((x - HOME[0] - 7) * 0.8, depth + HOME[1] + 1)
                nearness = noise.smoothstep(30, 14, math.hypot(x - HOME[0], depth + HOME[1]))
                heights[x] += (min(0.5, 0.2 + 0.04 * from_lake) - heights[x]) * nearness

        def kind(h, dry):
            if h < 0.35:
                return SEA if h < 0.31 else SAND
            if h > 0.42 and latitude + 0.2 * dry < 0.35:
                return SNOW
            return SAND if latitude + 0.5 * dry > 1.05 else GRASS

        yield list(map(kind, heights, dryness.row(depth)))


def scenery(corners, woods, chance):
    """The cell's two nature layers: what can give way to a castle, and what cannot."""
    if len(set(corners)) > 1 or corners[0] == SEA:
        return 0, 0
    if corners[0] == SAND:
        return DUNE_ROCKS * (chance < 0.08), 0
    snowy = corners[0] == SNOW
    if woods > 0.74 and chance < 0.6:
        return 0, SNOWY_MOUNTAIN if snowy else MOUNTAIN
    if chance < 0.16 + 0.6 * noise.smoothstep(0.45, 0.6, woods):
        return SNOWY_PINES if snowy else (OAKS, PINES, OAKS, PINES, AUTUMN_OAKS)[int(chance * 1000) % 5], 0
    if 0.9 < chance < 0.912:
        return DEER, 0
    return ROCKS * (chance > 0.94), 0


def record(kind, cells):
    symbols = {value: chr(35 + n + (n >= 57)) for n, value in enumerate(sorted({v for row in cells for v in row}))}
    rows = ["".join(map(symbols.get, row)) for row in cells]
    return {"record": kind, "legend": {symbol: value for value, symbol in symbols.items()}, "rows": rows}


def write_layers(out):
    kinds, forest = list(corner_kinds()), Field(7, 22)
    ground, coverable, fixed, blocked = ([[] for _ in range(SIDE)] for _ in range(4))
    for y in range(SIDE):
        woods = forest.row(2 * y)
        for x in range(SIDE):
            depth = 2 * y + x % 2
            corners = kinds[max(depth - 1, 0)][x], kinds[depth][x + 1], kinds[depth + 1][x], kinds[depth][max(x - 1, 0)]
            if SNOW in corners:
                corners = tuple(SNOW if corner == SNOW else GRASS for corner in corners)
            is_home = math.hypot(x - HOME[0], depth + HOME[1]) < 1.5
            small, large = (0, 0) if is_home else scenery(corners, woods[x], noise.scatter(x, y))
            ground[y].append(FIRST_ATLAS.get(corners) or SECOND_ATLAS[corners])
            coverable[y].append(small)
            fixed[y].append(large)
            blocked[y].append(int(bool(large) or SEA in corners))

    nothing = [[0] * SIDE]
    for number, cells in enumerate((ground, fixed, coverable, nothing, nothing), 1):
        out.write(f"{FOLDER}marches{number}.record", record("TileMapLayer", cells))
        # A map of 100 by 100 cells round home, the same land, for comparing the cost of a window on either.
        left, top = HOME[0] - SMALL // 2, -HOME[1] // 2 - SMALL // 2
        small = [row[left : left + SMALL] for row in cells[top : top + SMALL]] if len(cells) > 1 else [[0] * SMALL]
        out.write(f"{FOLDER}small{number}.record", record("TileMapLayer", small))
    out.write(FOLDER + "blocked.record", record("WorldBlockConfig", blocked))
    out.write(FOLDER + "edges.record", record("WorldAreaEdgeEffectConfig", region_edges()))


def region_edges():
    """By cell, 1 when the neighbour at its lower left lies in another region, 2 at its lower right, 3 at both."""

    def region(x, y):
        return x // REGION[0], y // REGION[1]

    edges = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            below = y + x % 2  # Both lower neighbours of an odd column lie in the next grid row.
            sides = 0
            for bit, beside in ((1, x - 1), (2, x + 1)):
                if 0 <= beside < SIDE and below < SIDE and region(beside, below) != region(x, y):
                    sides |= bit
            row.append(sides)
        edges.append(row)
    return edges


def ground_colour(corners, weights, grain, speckle):
    share = [0.0] * 4
    for corner, weight in zip(corners, weights):
        share[corner] += weight
    ragged = (grain - 0.5) * 0.55
    colour = p.mix(p.GRASS, p.MEADOW, 0.15 + 0.55 * grain)
    colour = p.mix(colour, p.shade(p.SAND, 0.1 * (grain - 0.6)), noise.smoothstep(0.58, 0.46, share[GRASS] + ragged))
    if SNOW in corners:
        snow = p.mix(p.SNOW, p.HAZE, grain)
        colour = p.mix(p.mix(p.GRASS, p.MEADOW, 0.15 + 0.55 * grain), snow, noise.smoothstep(0.42, 0.54, share[SNOW] + ragged))
    colour = p.shade(colour, 0.07 * (speckle - 0.5))
    wet = share[SEA] + 0.5 * ragged if SEA in corners else 0
    colour = p.mix(colour, p.shade(p.SAND, -0.2), noise.smoothstep(0.2, 0.36, wet))
    colour = p.mix(colour, p.SNOW, noise.smoothstep(0.36, 0.39, wet))
    colour = p.mix(colour, p.SHALLOWS, noise.smoothstep(0.41, 0.47, wet))
    colour = p.mix(colour, p.WATER, noise.smoothstep(0.5, 0.9, wet))
    return (*colour[:3], 1.0 - noise.smoothstep(0.8, 0.95, wet))


def atlas(tiles, first, cell=128):
    """Rows of eight diamonds, each followed by the seven that fit between it and the next."""
    half, picture, texels = cell // 2, png.Picture(8 * cell, 8 * cell, p.GRASS), []
    for dx, dy in itertools.product(range(-half, half), repeat=2):
        # Along the diamond's two sides, from its top corner.
        a, b = 0.5 + (dy + dx + 1) / cell, 0.5 + (dy - dx) / cell
        if 0 <= a < 1 and 0 <= b < 1:
            weights = (1 - a) * (1 - b), a * (1 - b), a * b, (1 - a) * b
            texels.append((dx, dy, weights, noise.fractal(3 * a, 3 * b, period=3), noise.smooth(32 * a, 32 * b, 5, 32)))

    for corners, tile in tiles.items():
        row, place = divmod(tile - first, 15)
        x, y = (place * cell + half, row * cell + half) if place < 8 else ((place - 7) * cell, (row + 1) * cell)
        for dx, dy, *texel in texels:
            picture.pixels[(y + dy) * picture.width + x + dx] = ground_colour(corners, *texel)
    return picture


def generate(out):
    write_layers(out)
    for name, tiles, first in ("lowlands", FIRST_ATLAS, 810), ("highlands", SECOND_ATLAS, 923):
        out.write(f"{FOLDER}{name}.png", atlas(tiles, first).encode())
        # In the background queues, before the scenery: the camera hands the background over on its own, so the
        # driver's threads start on the ground's many pixels while the scenery is still being sent, which pays more
        # than depth would spare of the ground under it. Before the sea (sea.mat), which shows only where the ground
        # is cut out.
        material = {"shader": "./land.shader", "queue": GROUND_QUEUE, "keywords": ["CUTOUT"],
                    "textures": {"_MainTex": f"./{name}.png"}}
        out.write(f"{FOLDER}{name}.mat", material)
