"""The player's city: its land, walls and scenery, their baked shadows, and the settings record that lists them."""

import math
from functools import cache

from kit import gltf, noise, png, scenery, town
from kit import palette as p
from kit import vectors as v
from kit.mesh import Mesh, Vertex, box, cone, cylinder, join, plane, polygon, sphere, terrain
from kit.noise import scatter, smoothstep

MODELS = "MainCity4/ModelPrefab/"
SURFACE, PLACED, FAR, GROUND, SUNLIT_GROUND, WATER, SKY, CLOUDS, SHADE, GRID = (
    f"MainCity4/Look/{name}.mat"
    for name in ("Surface", "Placed", "Far", "Ground", "SunlitGround", "Water", "Sky", "Clouds", "Shade", "Grid")
)

CENTRE, RADII, HILL = (105, 65), (56, 66), (128, 65)
LIGHTMAP_SPAN, LIGHTMAP_SIZE = 320, 512
SUN_ANGLES = (42, 38, 0)
SUN_SHAFTS = "MainCity4/Look/SunShaft.mat"
REFLECTION = "MainCity4/Look/WaterReflection.mat"
SUNWARD = v.rotate(v.euler(*SUN_ANGLES), (0, 0, -1))
AMBIENT, SUN = (0.56, 0.6, 0.7), (0.74, 0.64, 0.44)
FOG = p.rgb(0xCFE2EE)
# The glow of the top quality, as threshold and intensity: the sails, the paving, the ripe fields and the misty distance
# take it, and the palest walls stay short of it, so that up close the keep's tower keeps its stone.
BLOOM = (0.8, 1.3)
# Under snow nearly everything is as bright as those walls, so only the very brightest glows, and less: with the
# city's own glow the snow-covered land, the frozen river and the bridge melt into one white.
SNOW_BLOOM = (0.93, 0.5)
# What lights the sun's shafts, and how far they spread.
SHAFT_THRESHOLD, SHAFT_BLUR = [0.62, 0.62, 0.62, 1], 3
# The sky and its clouds stand around the whole town: as casters they would put all of it in their shadow.
AIRY = {"MeshRenderer": {"castShadows": "Off", "receiveShadows": False}}

# What the scripts place (Lua64/Scenes/City.lua): a model, where it stands, and the radius and height of its shadow.
INNER = {
    "keep": (town.keep, 130, 65, 13, 22),
    "chapel": (town.chapel, 101, 104, 7, 13),
    "barracks": (town.barracks, 92, 29, 7, 8),
    "market": (town.market, 84, 84, 8, 7),
}
# What the buildings sound, now and then, from where it is done: the smithy's anvil under its smoke by the barracks
# (Ambience_Building), and the march of the soldiers' drill on the parade ground (Soldier_Idle).
ANVIL = {"AudioEvents": [{"ID": 1, "name": "Building_Anvil"}], "PlayMode": "PeriodTrigger",
         "InitialDelay": 1, "MinInterval": 3, "MaxInterval": 7}
DRILL = {"AudioEvents": [{"ID": 1, "name": "Soldier_Drill"}], "PlayMode": "PeriodTrigger",
         "InitialDelay": 2, "MinInterval": 8, "MaxInterval": 14}
SOUNDS = {"barracks": [{"name": "smithy", "position": [3, 6, -2], "components": {"EmitterSound": ANVIL}}]}
FARMS = [(3, 30), (2, 101), (46, 6), (47, 126)]
FIELDS = [(-6, 48, 13, 20), (-8, 82, 13, 20), (-9, 26, 14, 18), (-11, 105, 14, 18), (38, 40, 8, 22), (40, 93, 8, 24)]
PARADE = (72, 45)
MILL = (8, 117)
CAMPS = {1: (66, -16), 2: (68, 148)}
# The radius of a camp's ring of tents, and the height of what a tap on the camp hits.
CAMP_RING, CAMP_HEIGHT = 7, 5
ARENA = (38, 74)
FAR_PINES = 170
RAMPART_LEVELS = {"LowRoot": "ramparts_low", "MiddelRoot": "ramparts", "HighRoot": "ramparts",
                  "PerfectRoot": "ramparts"}
GROUND_LEVELS = {"LowRoot": "ground_low", "MiddelRoot": "ground", "HighRoot": "ground", "PerfectRoot": "ground"}
# The lowest quality's houses and trees take the light of the day alone, not the baked shadows of their neighbours:
# in the sun the two are the same, and a pixel reads no lightmap.
LOW_PLACED = SURFACE
# The lowest quality draws one pine in so many of those near the town.
LOW_WOOD = 3


def river(z):
    return 20 + 6 * math.sin((z - 65) / 26) + 14 * smoothstep(60, 200, abs(z - 65))


def townward(x, z):
    """Below 1 inside the walls."""
    return math.hypot((x - CENTRE[0]) / RADII[0], (z - CENTRE[1]) / RADII[1])


@cache
def height(x, z):
    hill = 11 * (1 - smoothstep(19, 36, math.hypot(x - HILL[0], z - HILL[1])))
    rolling = 22 * smoothstep(1.5, 3.6, townward(x, z)) * noise.smooth(x / 70, z / 70, 3)
    peaks = 105 * smoothstep(300, 620, x) * noise.fractal(x / 110, z / 95, 9, 2) ** 2
    bank = abs(x - river(z))
    return hill + (rolling + peaks) * smoothstep(25, 90, bank) - 3 * (1 - smoothstep(4, 10, bank))


def lightmap_uv(x, z):
    return ((x - CENTRE[0]) / LIGHTMAP_SPAN + 0.5, (z - CENTRE[1]) / LIGHTMAP_SPAN + 0.5)


def ground_colour(centre, normal):
    x, y, z = centre
    colour = p.mix(p.GRASS, p.MEADOW, noise.smooth(x / 24, z / 24, 5))
    if y < -0.5:
        colour = p.SAND
    elif x > 330 and y > 22:
        colour = p.SNOW if y > 52 else p.mix(p.PINE, p.ROCK, smoothstep(22, 36, y))
    elif normal[1] < 0.8:
        colour = p.mix(colour, p.ROCK, 0.75)
    # The lightmap lights all the ground as if it were level, so slopes are shaded here.
    return p.shade(colour, 0.55 * (sum(a * b for a, b in zip(normal, SUNWARD)) - SUNWARD[1]))


# The flat patches laid on the land, as (x, z, width, depth), at this height.
PATCH_LIFT = 0.12
PATCHES = [(-25, 65, 70, 5), (62, 65, 64, 6), (*PARADE, 20, 24)] + [(x, z, width + 1, depth) for x, z, width, depth in FIELDS]
# The river's opaque water, as (x from, x to, height); it runs 700 m either way of the town.
WATER_SPAN = (-3, 57, -1.1)


def is_covered(triangle):
    """Under the water or under a patch, where the camera never sees it."""
    points = [vertex.position for vertex in triangle]
    low, high, level = WATER_SPAN
    if all(low < x < high and y < level - 0.05 and abs(z - CENTRE[1]) < 700 for x, y, z in points):
        return True
    return any(all(abs(x - px) < width / 2 and abs(z - pz) < depth / 2 and y < PATCH_LIFT - 0.05 for x, y, z in points)
               for px, pz, width, depth in PATCHES)


# The land's grid, in cells a side, over coordinates from -1 to 1 that spread_land takes out to the far hills.
LAND_CELLS = 80
# The lowest quality's land joins its grid's cells four into one from this column on, some 100 m beyond the walls
# (x = 165), where the camera looks at the hills from afar; and nearer in wherever four cells lie within this many metres
# of the two faces that replace them, as on the town's level ground and its flatter meadows.
LOW_LAND_FAR = 60
LOW_LAND_FLAT = 0.15
# The first column of its large cells: the grid's first that land_grid keeps faces of.
LOW_LAND_FIRST = 12


def spread_land(q):
    x, z = (middle + 150 * t + 650 * t**5 for middle, t in zip((70, 65), (q[0], q[2])))
    return (x, height(x, z), z)


def land_grid(cells):
    """The level grid that the land is warped from, without the rows behind the camera."""
    grid = terrain(2, 2, cells, lambda x, z: 0, p.WHITE)
    return Mesh(triangle for triangle in grid.triangles if triangle[0].position[0] > -0.7)


@cache
def whole_land():
    return land_grid(LAND_CELLS).warped(spread_land).painted(ground_colour).mottled(0.015)


def grid_point(column, row):
    """A corner of the land's grid, before spread_land takes it out to the far hills."""
    return (2 * column / LAND_CELLS - 1, 0, 2 * row / LAND_CELLS - 1)


def land_cell(triangle):
    """The column and row of the grid that a face of land_grid lies in."""
    return tuple(math.floor((sum(vertex.position[axis] for vertex in triangle) / 3 / 2 + 0.5) * LAND_CELLS)
                 for axis in (0, 2))


def fine_cell(i, j):
    """The corners of the grid's cell from column i and row j, as terrain makes its fan."""
    corners = [grid_point(i, j), grid_point(i, j + 1), grid_point(i + 1, j + 1), grid_point(i + 1, j)]
    first = (i + j) % 2
    return corners[first:] + corners[:first]


def on_fan(corners, x, z):
    """The height at (x, z) of the fan over these corners, or None outside it."""
    a = corners[0]
    for b, c in zip(corners[1:], corners[2:]):
        area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])
        if abs(area) < 1e-12:
            continue
        wb = ((x - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (z - a[2])) / area
        wc = ((b[0] - a[0]) * (z - a[2]) - (x - a[0]) * (b[2] - a[2])) / area
        if wb >= -1e-9 and wc >= -1e-9 and wb + wc <= 1 + 1e-9:
            return a[1] + wb * (b[1] - a[1]) + wc * (c[1] - a[1])
    return None


@cache
def is_joined(i, j):
    """Whether whole_low_land joins the four cells from column i and row j (both even) into one."""
    if not (0 <= i < LAND_CELLS and 0 <= j < LAND_CELLS):
        return False
    if i >= LOW_LAND_FAR:
        return True
    fan = [spread_land(corner) for corner in low_land_cell(i, j, midpoints=False)]
    points = [spread_land(grid_point(i + di, j + dj)) for di in range(3) for dj in range(3)]
    return all(abs(on_fan(fan, x, z) - y) <= LOW_LAND_FLAT for x, y, z in points)


@cache
def whole_low_land():
    """The land with its cells joined four into one where the camera cannot tell them apart, over the same corners; its
    other faces are those of whole_land. A large cell also takes the corner between each pair of small ones beside it,
    so that no gap opens along a seam."""
    fine = Mesh(face for face, flat in zip(whole_land().triangles, land_grid(LAND_CELLS).triangles)
                if not is_joined(*(2 * (n // 2) for n in land_cell(flat))))
    cells = [polygon(low_land_cell(i, j), p.WHITE)
             for j in range(0, LAND_CELLS, 2) for i in range(LOW_LAND_FIRST, LAND_CELLS, 2) if is_joined(i, j)]
    coarse = join(cells).warped(spread_land).painted(wooded_ground_colour).mottled(0.015, 1)
    return fine + coarse


# The far wood's span, as (x from, x to, z from, z to): two thousand pines on the hills beyond the town.
FAR_WOOD = (240, 500, -160, 300)
# How much of the pines' green the lowest quality's land takes where the far wood stands, which it draws no pine of.
FAR_WOOD_TINT = 0.3


def wooded_ground_colour(centre, normal):
    """The land's colour, darkened towards the pines' where the far wood stands: from afar the lowest quality shows
    the wood as the colour that it gives the hills."""
    x, _, z = centre
    x0, x1, z0, z1 = FAR_WOOD
    inside = min(smoothstep(x0 - 20, x0 + 20, x), 1 - smoothstep(x1 - 20, x1 + 20, x),
                 smoothstep(z0 - 20, z0 + 20, z), 1 - smoothstep(z1 - 20, z1 + 20, z))
    colour = ground_colour(centre, normal)
    return p.mix(colour, p.shade(p.PINE, -0.1), FAR_WOOD_TINT * inside) if inside > 0 else colour


def low_land_cell(i, j, midpoints=True):
    """The corners of the large cell of whole_low_land from grid column i and row j (both even), as a fan: with
    `midpoints`, with the middle of each side that it shares with small cells, or with the far hills' first column."""
    corners = [grid_point(i, j), grid_point(i, j + 2), grid_point(i + 2, j + 2), grid_point(i + 2, j)]
    sides = [((i, j + 1), (i - 2, j)), ((i + 1, j + 2), (i, j + 2)), ((i + 2, j + 1), (i + 2, j)), ((i + 1, j), (i, j - 2))]
    seams = {0: i == LOW_LAND_FAR, 2: i + 2 == LOW_LAND_FAR}
    ring = []
    for n, (corner, (middle, beside)) in enumerate(zip(corners, sides)):
        ring.append(corner)
        outside = not (0 <= beside[0] < LAND_CELLS and 0 <= beside[1] < LAND_CELLS) or beside[0] < LOW_LAND_FIRST
        if midpoints and not outside and (seams.get(n, False) or not is_joined(*beside)):
            ring.append(grid_point(*middle))
    if len(ring) == 4:
        return ring[1:] + ring[:1] if (i + j) // 2 % 2 else ring
    # The fan starts at a side's middle, so that none of its faces lies along a side.
    first = next(n for n, corner in enumerate(ring) if corner not in corners)
    return ring[first:] + ring[:first]


def low_land_height(x, z):
    """The height of whole_low_land, on which the lowest quality's trees and houses stand: the land's own behind its
    first column."""
    def grid(position, middle):
        low, high = -1.0, 1.0
        for _ in range(40):
            t = (low + high) / 2
            low, high = (t, high) if middle + 150 * t + 650 * t**5 < position else (low, t)
        return (low + 1) / 2 * LAND_CELLS

    column, row = grid(x, 70), grid(z, 65)
    if column < LOW_LAND_FIRST or not 0 <= row < LAND_CELLS:
        return height(x, z)
    i = min(LOW_LAND_FIRST + 2 * math.floor((column - LOW_LAND_FIRST) / 2), LAND_CELLS - 2)
    j = 2 * math.floor(row / 2)
    fan = low_land_cell(i, j) if is_joined(i, j) else fine_cell(math.floor(column), math.floor(row))
    found = on_fan([spread_land(corner) for corner in fan], x, z)
    return height(x, z) if found is None else found


def land(low=False):
    whole = whole_low_land() if low else whole_land()
    return Mesh(triangle for triangle in whole.triangles if not is_covered(triangle))


def below(level, points):
    """The part of a flat face under a height, as its corners."""
    kept = []
    for a, b in zip(points, points[1:] + points[:1]):
        if a[1] < level:
            kept.append(a)
        if (a[1] < level) != (b[1] < level):
            t = (level - a[1]) / (b[1] - a[1])
            kept.append(tuple(p + t * (q - p) for p, q in zip(a, b)))
    return kept


# The length of the river's pieces along its course, in metres.
RIVER_STEP = 5


def river_surface():
    """The water between its banks: wherever a face of the land dips below it, and a little more. The mirror draws
    only the part of the screen that the water can cover, so the water keeps out from under the land."""
    low, high, level = WATER_SPAN
    ends = (CENTRE[1] - 700, CENTRE[1] + 700)
    rows = [[math.inf, -math.inf] for _ in range(int((ends[1] - ends[0]) / RIVER_STEP))]
    for triangle in whole_land().triangles:
        wet = below(level, [vertex.position for vertex in triangle])
        if not wet:
            continue
        xs, zs = [x for x, _, _ in wet], [z for _, _, z in wet]
        first = max(0, math.floor((min(zs) - ends[0]) / RIVER_STEP))
        last = min(len(rows) - 1, math.floor((max(zs) - ends[0]) / RIVER_STEP))
        for row in rows[first:max(first, last + 1)]:
            row[0], row[1] = min(row[0], min(xs) - 0.25), max(row[1], max(xs) + 0.25)
    # Each edge across the course spans the rows on both of its sides, so that the pieces between take in both.
    edges = [(min(before[0], after[0]), max(before[1], after[1]))
             for before, after in zip(rows[:1] + rows, rows + rows[-1:])]
    pieces = []
    for n, (near, far) in enumerate(zip(edges, edges[1:])):
        z0, z1 = ends[0] + n * RIVER_STEP, ends[0] + (n + 1) * RIVER_STEP
        corners = [(max(near[0], low), level, z0), (max(far[0], low), level, z1), (min(far[1], high), level, z1),
                   (min(near[1], high), level, z0)]
        pieces.append(polygon(corners, p.WHITE))
    return join(pieces).mapped(lambda q: ((q[0] - low) / (high - low), (q[2] - ends[0]) / (ends[1] - ends[0])))


def paving():
    def patch(x, z, width, depth, colour):
        return plane(width, depth, colour).moved(x, PATCH_LIFT, z)

    road = p.mix(p.SAND, p.EARTH, 0.2)
    ways = join(patch(*spot, colour) for spot, colour in zip(PATCHES, (road, road, p.SAND)))
    ways += cylinder(12, 0.2, p.shade(p.STONE, 0.2), 14).moved(80, 0, 68)
    ways += join(box(2.2, 1.6, 6, p.STONE).moved(x, height(x, 65) - 1, 65) for x in range(92, 120, 2))
    for n, (x, z, width, depth) in enumerate(FIELDS):
        crop = (p.THATCH, p.GOLD, p.LEAF)[n % 3]
        rows = range(1, depth // 2)
        ways += patch(*PATCHES[3 + n], p.EARTH)
        ways += join(box(width, 0.6, 1.6, crop, top=(1, 0.5)).moved(x, 0, z - depth / 2 + 2 * row) for row in rows).mottled(0.05, n)
    return ways


def ramparts(casters, plain=False):
    """The walls and towers round the town, without the bases that lie on the land. Plain ones have towers without
    slits and fewer merlons."""
    angles = [math.radians(degrees) for degrees in (7, 32, 60, 92, 126, 162, 198, 234, 268, 300, 328, 353)]
    posts = [(CENTRE[0] - RADII[0] * math.cos(a), CENTRE[1] + RADII[1] * math.sin(a)) for a in angles]
    parts = [town.gatehouse(plain).moved(posts[0][0], 0, 65)]
    parts += [town.tower(2.6, plain=plain).moved(x, 0, z) for x, z in posts[1:-1]]
    casters += [(x, z, 3, 14) for x, z in posts] + [(posts[0][0], 65, 4, 11)]
    for (ax, az), (bx, bz) in zip(posts, posts[1:]):
        length = math.hypot(bx - ax, bz - az)
        stretch = town.wall(length, plain=plain).turned(y=math.degrees(math.atan2(bx - ax, bz - az)))
        parts.append(stretch.moved((ax + bx) / 2, 0, (az + bz) / 2))
        casters += [(ax + (bx - ax) * n / 24, az + (bz - az) * n / 24, 1.5, 7) for n in range(24)]
    return join(parts).seen_from_above(ground=0)


def is_free(x, z, taken, room):
    on_field = any(abs(x - fx) < width / 2 + 3 and abs(z - fz) < depth / 2 + 3 for fx, fz, width, depth in FIELDS)
    if on_field or abs(x - river(z)) < 11 or (abs(z - 65) < 7.5 and x < 120):
        return False
    return all(math.hypot(x - tx, z - tz) > room + radius for tx, tz, radius, _ in taken)


def plan_houses(casters):
    spots = []
    squares = [(*PARADE, 13, 0), (80, 68, 11, 0)]
    for n in range(900):
        x, z = 50 + 110 * scatter(n, 1), 130 * scatter(n, 2)
        if townward(x, z) < 0.88 and height(x, z) < 1.6 and is_free(x, z, casters + squares, 4.6):
            spots.append((x, z, 90 * round(3 * scatter(n, 3)) + 24 * scatter(n, 4) - 12, 0.9 + 0.3 * scatter(n, 5)))
            casters.append((x, z, 3.1, 5))
    return spots


def plan_trees(casters):
    spots = []
    for n in range(1700):
        x, z = -25 + 340 * scatter(n, 6), -130 + 390 * scatter(n, 7)
        wooded = noise.smooth(x / 38, z / 38, 8) + 0.22 * smoothstep(120, 220, x) > 0.66 or scatter(n, 8) < 0.13
        if wooded and abs(z - 65) < 95 + x * 0.45 and not (0 < x < 50 and abs(z - 65) < 45) and is_free(x, z, casters, 1.6):
            size = (2.4 + 1.2 * scatter(n, 9)) * (1 + x / 700)
            spots.append((x, z, 360 * scatter(n, 10), size))
            casters.append(tree_caster(spots[-1]))
    return spots


def tree_caster(spot):
    x, z, _, size = spot
    return (x, z, 0.7 * size, 2.4 * size)


def broadleaves_and_pines(trees):
    """The trees as oaks and maples near the town, and pines."""
    broad = [spot for spot in trees if spot[0] < 150 and scatter(round(spot[2])) < 0.6]
    return broad, [spot for spot in trees if spot not in broad]


def low_casters(casters, trees):
    """The casters less the pines that the lowest quality does not draw (it keeps one in LOW_WOOD): its land shows
    no shadow of a tree that is not there."""
    _, pines = broadleaves_and_pines(trees)
    missing = {tree_caster(spot) for n, spot in enumerate(pines) if n % LOW_WOOD}
    return [caster for caster in casters if caster not in missing]


@cache
def shadows(casters):
    """How deep in shadow each texel of the lightmap lies, from 0 to 1, row by row from the top: the shadow of an
    upright cylinder for each caster."""
    texels = LIGHTMAP_SIZE / LIGHTMAP_SPAN
    shadow = [0.0] * LIGHTMAP_SIZE**2
    for x, z, radius, tall in casters:
        u, w = (coordinate * LIGHTMAP_SIZE for coordinate in lightmap_uv(x, z))
        du, dw = (-SUNWARD[axis] / SUNWARD[1] * tall * texels for axis in (0, 2))
        reach = radius * texels + 1
        for row in range(max(1, int(w - reach)), min(LIGHTMAP_SIZE - 1, int(w + dw + reach) + 1)):
            for column in range(max(1, int(u - reach)), min(LIGHTMAP_SIZE - 1, int(u + du + reach) + 1)):
                t = min(1, max(0, ((column - u) * du + (row - w) * dw) / (du * du + dw * dw)))
                depth = reach * (1 - 0.35 * t * t) - math.hypot(column - u - t * du, row - w - t * dw)
                at = (LIGHTMAP_SIZE - 1 - row) * LIGHTMAP_SIZE + column
                shadow[at] = max(shadow[at], min(1, depth / 1.6))
    return tuple(shadow)


def bake(casters):
    """Level ground in the sun, less the casters' shadows. A texel holds half the light."""
    picture = png.Picture(LIGHTMAP_SIZE, LIGHTMAP_SIZE)
    picture.pixels = [(*((a + s * SUNWARD[1] * (1 - 0.9 * dark)) / 2 for a, s in zip(AMBIENT, SUN)), 1)
                      for dark in shadows(tuple(casters))]
    return picture


def in_shadow(casters, triangle):
    """Whether any texel of the lightmap that the triangle reads, with a texel to spare, is darker than the sun."""
    shadow = shadows(tuple(casters))
    us, ws = zip(*(lightmap_uv(vertex.position[0], vertex.position[2]) for vertex in triangle))
    low = [max(0, int(min(t) * LIGHTMAP_SIZE) - 2) for t in (us, ws)]
    high = [min(LIGHTMAP_SIZE - 1, int(max(t) * LIGHTMAP_SIZE) + 2) for t in (us, ws)]
    return any(shadow[(LIGHTMAP_SIZE - 1 - row) * LIGHTMAP_SIZE + column] > 0
               for row in range(low[1], high[1] + 1) for column in range(low[0], high[0] + 1))


def sky():
    bands = [(-60, FOG), (25, FOG), (150, p.SKY), (900, p.mix(p.SKY, p.AZURE, 0.5))]

    def corner(step, band):
        angle = math.radians(15 * step)
        return Vertex((1100 * math.sin(angle), bands[band][0], 1100 * math.cos(angle)), bands[band][1])

    quads = [[corner(n, b), corner(n, b + 1), corner(n + 1, b + 1), corner(n + 1, b)] for n in range(12) for b in range(3)]
    return Mesh(triangle for a, b, c, d in quads for triangle in ((a, b, c), (a, c, d)))


def clouds():
    def cloud(n):
        puffs = join(sphere(13 - 3 * abs(k), p.WHITE).scaled(1, 0.55, 1.5).moved(0, -1.5 * abs(k), 15 * k) for k in (-2, -1, 0, 1))
        shaded = puffs.painted(lambda _, normal: p.mix(FOG, p.WHITE, smoothstep(-0.8, 0.3, normal[1])))
        return shaded.moved(900, 88 + 30 * scatter(n, 11), -520 + 190 * n + 70 * scatter(n, 12))

    return join(cloud(n) for n in range(7))


COTTAGE = box(5, 3.5, 6, p.PLASTER) + box(5.8, 2.4, 6.6, p.TILE, top=(0, 1)).moved(y=3.5)
SPIRE = cylinder(0.9, 2.8, p.PINE, 5, top=0)


def copies(mesh, spots):
    """One mesh of a model at each (x, z, yaw, size), on the ground."""
    return join(mesh.scaled(size).turned(y=yaw).moved(x, height(x, z), z) for x, z, yaw, size in spots)


def placement(x, z, yaw, size, tint, ground=height):
    # Each copy takes the light of the ground just sunward of it, which is dark in its neighbours' shadow.
    light = lightmap_uv(x + 6 * SUNWARD[0], z + 6 * SUNWARD[2])
    place = {"position": [x, ground(x, z) - 0.2, z], "rotation": [0, yaw, 0], "scale": [size] * 3, "local": False}
    return {"itemTransInfo": place, "colorInfo": [*tint, 1], "scaleOffset": [0, 0, *light]}


def placements(spots, spread, ground=height):
    return [placement(*spot, [1 - spread * scatter(n, channel, 13) for channel in range(3)], ground)
            for n, spot in enumerate(spots)]


# The walkers' ways, in world coordinates: along the gate road and back, and from the barracks to the parade ground.
LANES = {
    "gate_road": [(-19, 63.2), (-9, 63.8), (1, 63.4), (13, 63.6)],
    "main_street": [(56, 64.5), (68, 64), (80, 64.6), (92, 64.2)],
    "barracks_drill": [(92, 36), (86, 40), (80, 44), (76, 50), (70, 53)],
}
# Each square, in metres from its corner: across the ground, and away from the gate. One line on the far half of the
# parade ground, which is what shows over the wall from where the player first looks.
SQUARE_SPOTS = [(0.5 + 3.7 * n, 0) for n in range(6)]
SQUARE_CORNER = (PARADE[0] + 2, PARADE[1] - 11)
# The middle of the squares' ranks, in world coordinates, where Lua64/Scenes/City.lua places the drill yard, and the
# size of what a tap on its soldiers hits: their four ranks deep, the six squares' length along, and a soldier's height.
DRILL_YARD = (SQUARE_CORNER[0] + 1.8, SQUARE_CORNER[1] + 11)
DRILL_YARD_SIZE = (7, 3, 24)


def lanes():
    """One component a path; the second of a kind on an object is named "KitLitePath#2"."""
    paths = {}
    for n, (name, spots) in enumerate(LANES.items(), 1):
        nodes = [[x, height(x, z) + 0.15, z] for x, z in spots]
        paths["KitLitePath" + (f"#{n}" if n > 1 else "")] = {"m_pathName": name, "m_nodes": nodes, "m_pathVisible": False}
    return paths


def walkers():
    """Townsfolk who stroll the gate road for ever, and a drill that the barracks sends out when the scripts ask."""

    def queue(count, spacing, speed):
        return {"List": [{"name": "CityRole", "size": 3.6, "position_y": spacing * n, "animSpeed": speed} for n in range(count)]}

    def stroll(road):
        return [
            {"m_speed": 2.2, "startNode": 1, "endNode": road, "animationType": "WALK"},
            {"m_delayTime": 1.5, "startNode": road, "endNode": road, "animationType": "IDLE"},
            {"m_speed": 2.2, "startNode": 1, "endNode": road, "m_moveType": "Reversed", "animationType": "WALK"},
            {"m_delayTime": 1, "startNode": 1, "endNode": 1, "animationType": "CHEER"},
        ]

    drill = [
        {"m_speed": 3, "startNode": 1, "endNode": len(LANES["barracks_drill"]), "animationType": "WALK",
         "m_loopType": "PingPong_StopAtBegin", "m_loopTime": 1},
    ]

    def sequence(path, actions):
        return {"pathName": path, "actionList": actions, "m_count": len(actions), "LoopTime": -1}

    return [
        {"name": "road_walkers", "components": {"PathAnimSequence": sequence("gate_road", stroll(len(LANES["gate_road"]))), "SpriteQueueConfig": queue(6, 1.4, 0.5)}},
        {"name": "street_walkers", "components": {"PathAnimSequence": sequence("main_street", stroll(len(LANES["main_street"]))), "SpriteQueueConfig": queue(4, 2, 0.5)}},
        {"name": "3", "children": [{"name": "drill", "components": {"PathAnimSequence": sequence("barracks_drill", drill), "SpriteQueueConfig": queue(5, 0.8, 0.6)}}]},
    ]


def parade_ground():
    """Metres for layout units, and the ground unturned, so that the record's offsets are metres too."""
    corner = SQUARE_CORNER
    return {
        "zero_point": [corner[0], height(*PARADE) + 0.15, corner[1]],
        "width": 1, "length": 1, "rotation_angle": 0, "size": 4.2,
        "singleFormatWidth": 1, "singleFormatLength": 1, "dirction": "LEFT_DOWN",
    }


def squares():
    """Four ranks a square, of swordsmen, riders, lancers and archers; a half square fills only the left of each."""

    def ranks(files):
        return [[[0.75 * column, 1.2 * rank] for column in range(files)] for rank in range(4)]

    return {
        "squareLocations": [list(spot) for spot in SQUARE_SPOTS],
        "squareFullSoliderConfigs": ranks(5),
        "squareHalfSoliderConfigs": ranks(3),
    }


class City:
    """Writes the templates, each from named parts."""

    def __init__(self, out):
        self.out = out

    def part(self, file, mesh, material=SURFACE, **settings):
        faceted = material in (SURFACE, PLACED, FAR, GROUND, SUNLIT_GROUND)
        model = self.out.write(f"MainCity4/Models/{file}.glb", gltf.encode(mesh, material, faceted=faceted))
        return {"name": file, "template": model, **settings}

    def template(self, name, *children, **settings):
        self.out.write(f"{MODELS}{name}.prefab", {"children": list(children), **settings})
        return MODELS + name

    def moving(self, name, *tracks):
        clip = self.out.write(f"MainCity4/Models/{name}_motion.anim", {"loop": True, "tracks": list(tracks)})
        return {"AnimationPlayer": {"clips": [clip], "playOnActivation": True}}

    def weather(self):
        """The weather controller with its three records, and the rain and snow that follow the camera."""
        look = "MainCity4/Look/"
        rain_card = self.out.write(look + "RainCurtain.mat", {"shader": "Weather/RainCurtain"})
        snow_card = self.out.write(look + "SnowCurtain.mat", {"shader": "Weather/SnowCurtain"})
        drops = self.out.write(look + "Drops.mat", {"shader": "Engine/Additive", "values": {"_Color": [0.45, 0.5, 0.6, 1]}})
        # Soft and round: a flake that falls close to the camera would otherwise show as a white square.
        flakes = self.out.write(look + "Flakes.mat", {"shader": "Weather/Particle", "values": {"_Color": [1, 1, 1, 0.9]}})

        def falling(name, material, mode, speed, size, lifetime):
            emission = {"rate": 400, "box": [24, 2, 24], "direction": [0.12, -1, 0], "spread": 4, "speed": [speed, speed * 1.3],
                        "lifetime": [lifetime, lifetime * 1.2], "size": size, "loop": True}
            renderer = {"materials": [material], "mode": mode, "lengthScale": 0.06}
            components = {"ParticleRenderer": renderer, "ParticleSystem": {"emission": emission, "worldSpace": False}}
            return {"name": name, "position": [0, 9, 0], "components": components}

        def card(material):
            quad = {"MeshRenderer": {"mesh": "builtin/quad", "materials": [material]}}
            return {"name": "card", "position": [0, 0, 3], "scale": [9, 6, 1], "components": quad}

        rain = self.template("Weather/city_rain", {"name": "rain", "children": [falling("drops", drops, "Stretched", 26, [0.05, 0.07], 0.9)]},
                             card(rain_card))
        snow = self.template("Weather/city_snow", {"name": "snow_01", "children": [falling("flakes", flakes, "Billboard", 2.2, [0.08, 0.16], 7)]},
                             card(snow_card))
        # Below High the weather stays clear and this cheaper snowfall hangs in front of the camera in its place.
        soft = self.out.write("Misc/Weather/Material/SoftFlake.mat", {"shader": "Weather/Particle", "values": {"_Color": [1, 1, 1, 0.85]}})
        cheap = {**falling("flakes", soft, "Billboard", 2.2, [0.1, 0.18], 8), "position": [0, 0, 16]}
        self.out.write("Misc/Weather/Material/sfx_world_snow.prefab", {"children": [cheap]})
        sunny = {"class": "TAWeatherData", "dayColor": [1, 1, 1, 1], "nightColor": [0.25, 0.3, 0.55, 1],
                 "dayLightSeaColor": [*SUN, 1], "nightLightSeaColor": [0.16, 0.2, 0.34, 1],
                 # Noon, halfway through each half, keeps the baked sun's direction.
                 "dayLightRotation": v.add(SUN_ANGLES, (24, 50, 0)), "nightLightRotation": v.sub(SUN_ANGLES, (24, 50, 0)),
                 "_SunOffest": [0, 0], "_MoonOffest": [-117, -40],
                 "moonSize": [1, 1], "moonColor": [0.85, 0.9, 1, 1], "moonIntensity": 0.8, "sunDiskIntensity": 0, "starfieldColor": [0.7, 0.75, 0.9, 1],
                 # The weather drives the bloom and the shafts, so it keeps the city's own.
                 "m_BloomThreshold": BLOOM[0], "m_BloomIntensity": BLOOM[1],
                 "m_nightBloomThreshold": BLOOM[0], "m_nightBloomIntensity": BLOOM[1],
                 "sunShaftThreshold": SHAFT_THRESHOLD, "sunShaftBlurRadius": SHAFT_BLUR,
                 "moonShaftThreshold": SHAFT_THRESHOLD, "moonShaftBlurRadius": SHAFT_BLUR}
        grey = {**sunny, "dayColor": [0.62, 0.66, 0.72, 1], "dayLightSeaColor": [0.42, 0.44, 0.5, 1], "_TreeMoveFactor": 2.5}
        bright = {**sunny, "dayColor": [0.86, 0.9, 0.96, 1], "dayLightSeaColor": [0.62, 0.64, 0.7, 1],
                  "m_BloomThreshold": SNOW_BLOOM[0], "m_BloomIntensity": SNOW_BLOOM[1],
                  "m_nightBloomThreshold": SNOW_BLOOM[0], "m_nightBloomIntensity": SNOW_BLOOM[1]}
        records = {name: self.out.write(f"MainCity4/Weather/{name}.asset", record)
                   for name, record in (("sunny", sunny), ("rain", grey), ("snow", bright))}
        # Seconds per unit of the day/night curve, whose values run from dawn (0) through noon (0.5) and dusk (1)
        # to midnight (1.5); the local hour picks the start.
        curve = {"keys": [[0, 0.35], [0.05, 0.5], [0.3, 0.9], [0.36, 1.3], [0.9, 1.7], [1, 1.99]], "after": "Loop"}
        control = {
            "sunnyData": records["sunny"], "rainData": records["rain"], "snowData": records["snow"],
            "seaskyLight": "sun", "ambientColor": [*AMBIENT, 1], "skyMat": SKY,
            "dayNightCurve": curve, "dayNightAnimationLength": 600,
            "rainIntensity": [[0, 0.9], [1, 0.9]], "wetLevel": [[0, 0.2], [0.02, 1], [1, 1]],
            "floodLevelHM": [[0, 1], [1, 1]], "floodLevelVC": [[0, 1], [1, 1]], "_RippleTexture": "builtin/white",
            "snowStrCurve": [[0, 0.3], [0.05, 0.6], [1, 0.6]], "rainEffect": rain + ".prefab", "snowEffect": snow + ".prefab",
            "city_rain_rate": 30, "city_rain_duration": 4, "city_snow_rate": 20, "city_snow_duration": 4,
        }
        # The cloud shadows' parameters, which the controller blends by the hour.
        clouds = {"_CloudNoise": "builtin/white", "_VYScale": 0.5}
        return {"name": "weather", "components": {"FogParameterControl": control, "CityCloud": clouds}}

    def smoke(self):
        """The smithy's smoke by the barracks: a quad that plays a sheet of sixteen pictures, turned to the camera. Each
        holds a plume of three puffs a third of their rise apart, so that the loop shows smoke rising all the time: a
        puff grows, pales and fades as it climbs from the chimney at the bottom to the top. Young smoke is mid grey, not
        near black, which from afar read as a dark spot over the roofs."""
        cell, columns, puffs = 32, 4, 3
        sheet = png.Picture(cell * columns, cell * columns)
        for frame in range(columns * columns):
            for row in range(cell):
                for column in range(cell):
                    colour, alpha = (0, 0, 0), 0.0
                    # The oldest puff, highest, first: a younger one lies over it.
                    for k in reversed(range(puffs)):
                        age = (frame / (columns * columns) + k / puffs) % 1
                        size = 0.1 + 0.16 * age
                        dx, dy = (column + 0.5) / cell - 0.5, (row + 0.5) / cell - (0.85 - 0.6 * age)
                        cover = min(1.0, 2.5 * max(0.0, 1 - math.hypot(dx, dy) / size))
                        cover *= min(1.0, 8 * age) * (1 - age) ** 1.5
                        grey = p.mix(p.rgb(0x8E9198), p.rgb(0xD2D4D8), age)[:3]
                        colour = tuple(c * (1 - cover) + g * cover for c, g in zip(colour, grey)) if alpha else grey
                        alpha = alpha + cover * (1 - alpha)
                    at = (frame // columns * cell + row) * sheet.width + frame % columns * cell + column
                    sheet.pixels[at] = (*colour, alpha)
        self.out.write("MainCity4/Look/smoke_sheet.png", sheet.encode())
        look = self.out.write("MainCity4/Look/Smoke.mat", {"shader": "Scenery/CityParticle",
                                                          "textures": {"_MainTex": "./smoke_sheet.png"}})
        play = {"lifeTime": 2.4, "isFrameAnimation": True, "gridX": 4, "gridY": 4, "startFrame": 0, "endFrame": 15,
                "isGradientColor": False, "color": [1, 1, 1, 0.95]}
        quad = {"MeshRenderer": {"mesh": "builtin/quad", "materials": [look], "castShadows": "Off"}, "CityParticleAnimation": play}
        return {"name": "smithy_smoke", "position": [95, height(95, 27) + 12, 27], "scale": [8, 8, 8], "components": quad}

    def forest(self, chunks=4, rows=(FAR_WOOD[0], 370, FAR_WOOD[1])):
        """Two thousand pines on the far hills, which the city's camera sees from some hundreds of metres: each is one
        plain cone, and they are joined into a few meshes, side by side across the view and in rows away from it, that
        are culled as wholes. The river's reflection looks up over the rows, whose boxes then stay below its view.
        As instances, every small tree would take a pass of its own through the vertex stage."""
        green = p.shade(p.PINE, -0.04)
        tree = cone(1.0, 3.0, green, 4).moved(y=0.3).seen_from_above()
        spots = []
        for n in range(2000):
            x = rows[0] + (rows[-1] - rows[0]) * scatter(n, 21)
            z = FAR_WOOD[2] + (FAR_WOOD[3] - FAR_WOOD[2]) * scatter(n, 22)
            spots.append((x, z, 360 * scatter(n, 24), 2.2 + 1.4 * scatter(n, 23)))
        spots.sort(key=lambda spot: spot[1])
        # Nearest first, and after the town in front of them, so that depth keeps the pines from shading what is hidden.
        def grove(name, spots, ground=height):
            mesh = join(tree.scaled(size).turned(y=yaw).moved(x, ground(x, z) - 0.2, z) for x, z, yaw, size in sorted(spots))
            return self.part(name, mesh, FAR, components=AIRY)

        dense = []
        for k in range(chunks):
            chunk = spots[k * len(spots) // chunks:(k + 1) * len(spots) // chunks]
            for row, (near, far) in enumerate(zip(rows, rows[1:])):
                grove_spots = [spot for spot in chunk if near <= spot[0] < far]
                dense.append(grove(f"forest_{k}_{row}", grove_spots))
        # The lowest quality draws no pine of it: its land takes the wood's colour there (wooded_ground_colour). A
        # sparse wood of one pine in six cost that quality's frame some half a millisecond, and one in twelve saved
        # next to nothing of it: it is the draw that costs, not its faces.
        levels = {"LowRoot": "sparse", "MiddelRoot": "dense", "HighRoot": "dense", "PerfectRoot": "dense"}
        return self.template("forest", {"name": "dense", "children": dense}, {"name": "sparse", "children": []},
                             components={"QualitySet": levels})

    def base(self, walls, plain_walls, casters):
        """The land, its walls, river and sky, and what lights them; the casters are those of the lowest quality's
        lightmap."""
        ground = (land() + paving()).mapped(lambda q: lightmap_uv(q[0], q[2]))
        low_ground = (land(low=True) + paving()).mapped(lambda q: lightmap_uv(q[0], q[2]))
        beside = town.bridge(22).moved(river(65), 0, 65) + town.windmill().moved(MILL[0], 0, MILL[1])
        built, plain = walls + beside, plain_walls + beside
        sun = {"Light": {"type": "Directional", "color": [*SUN, 1], "shadows": "Soft", "shadowStrength": 0.8}}
        # The mirror's plane runs through its object's origin, so lift it onto the water.
        mirror = {"BakeMirror": {"m_TextureSize": 512, "m_WaterHeight": -1.1, "skyMat": SKY}}
        # The lowest quality draws the land with its far cells joined (whole_low_land), and reads a lightmap of its
        # own, which casts only what it draws, only where a shadow lies: elsewhere that holds what a vertex works out.
        # Its faces go in two parts, which light the same.
        shaded = [in_shadow(casters, triangle) for triangle in low_ground.triangles]
        parts = [Mesh(triangle for triangle, dark in zip(low_ground.triangles, shaded) if dark == wanted)
                 for wanted in (True, False)]
        low = {"name": "ground_low", "active": False, "children": [
            self.part("ground_shaded", parts[0], GROUND), self.part("ground_sunlit", parts[1], SUNLIT_GROUND)]}
        return self.template(
            "city_build_base",
            # The first two renderers: the record gives them the lightmap.
            {"name": "land", "children": [self.part("ground", ground, GROUND), low],
             "components": {"QualitySet": GROUND_LEVELS}},
            # The lowest quality draws the plain ramparts in their place.
            {"name": "innerbuilded",
             "children": [self.part("ramparts", built), self.part("ramparts_low", plain, active=False)],
             "components": {"QualitySet": RAMPART_LEVELS}},
            self.part("river", river_surface(), WATER, components=mirror),
            self.part("sky", sky(), SKY, components=AIRY),
            {"name": "sun", "rotation": SUN_ANGLES, "components": sun},
            self.weather(),
            self.smoke(),
        )

    def sun_shafts(self):
        """The top quality's light shafts, on a screen in front of the camera, from a sun just above the view."""
        screen = plane(6, 4, p.WHITE)
        # The shafts rise from the misty distance, by the depth: up close the keep's pale walls, glowing when tapped,
        # would light them too, and the bloom after them, and wash out to white.
        shafts = {"SunShaftBuffer": {"sunShaftMat": SUN_SHAFTS, "sunShaftBlurRadius": SHAFT_BLUR, "radialBlurIterations": 2,
                                     "sunThreshold": SHAFT_THRESHOLD, "useDepthTexture": True, "maxRadius": 1.3,
                                     "alphaCenter": [0.5, 0.95], "alphaRadius": 1.1, "alphaStr": 0.9, "colorRadius": 0.5,
                                     "colorStr": 0.4}}
        return self.template(
            "sun_shafts",
            {"name": "sunshaft_light", "rotation": [25, 180, 0]},
            self.part("shafts", screen, SUN_SHAFTS, position=[0, 0, 2], rotation=[-90, 0, 0], components=shafts),
        )

    def movers(self):
        def boat(number, sail, start, end):
            course = [start + (end - start) * (1 - math.cos(math.pi * n / 10)) / 2 for n in range(21)]
            keys = [[3 * n, [river(z), -1.1, z]] for n, z in enumerate(course)]
            name = f"boat_move_{number}"
            motion = self.moving(name, {"property": "position", "keys": keys})
            return self.part(name, town.boat(sail), position=keys[0][1], components=motion)

        turning = self.moving("sails", {"property": "euler", "keys": [[3 * n, [90 * n + 20, 0, 0]] for n in range(5)]})
        sails = self.part("sails", town.sails(), position=[MILL[0] - 3.2, 9.6, MILL[1]], components=turning)
        return self.template("movers", boat(1, p.CRIMSON, 42, 8), boat(2, p.AZURE, 88, 120), sails, *walkers())

    def building(self, name, mesh, *children, appointed=()):
        """With what a tap hits, and the place of its name plate; `appointed` goes beside the plate's place."""
        low, high = mesh.bounds()
        size = v.sub(high, low)
        collider = {"BoxCollider": {"center": [(a + b) / 2 for a, b in zip(low, high)], "size": size}}
        # An inner building keeps this child on at every quality.
        appoint = {"name": "appoint", "position": [0, 0, 0], "components": collider}
        anchor = {"name": "anchor", "position": [0, high[1] * 0.5, 0], "scale": [0.03] * 3}
        appoint["children"] = [anchor, *appointed]
        self.template("Buildings/" + name, appoint, *children)

    def buildings(self):
        for name, (model, _, _, radius, _) in INNER.items():
            mesh = model()
            # A building shows its variants for the quality once the quality next changes, which it always does
            # once the city is shown: till then it shows the middle one.
            plain = self.part(name + "_low", model(plain=True), name="L", active=False)
            flags = self.part(name + "_flags", town.pennants(radius + 3), name="H", active=False)
            self.building(name, mesh, self.part(name, mesh, name="HM"), plain, flags, appointed=SOUNDS.get(name, ()))
        yard = self.part("yard", cylinder(5.4, 0.15, p.mix(p.SAND, p.EARTH, 0.4), 9).moved(z=1))
        # The farm itself is drawn instanced, which casts no shadow: this copy casts it where the sun is real-time.
        shadow = self.part("farm_shadow", town.farm(), components={"MeshRenderer": {"castShadows": "ShadowsOnly"}})
        model = {"name": "model", "children": [self.part("instance_farm", town.farm()), yard, shadow]}
        self.building("farm", town.farm(), model)
        self.template("Buildings/grid", self.part("grid", plane(14, 14, p.WHITE), GRID), components={"MainCityMarkGrid": {}})
        self.arena()
        self.drill_yard()

    def drill_yard(self):
        """The parade ground, where the barracks' soldiers drill: the ground and the soldiers are drawn already, so it
        is only what a tap on them hits, and the place of its name plate. It stands where the scripts place it, at the
        middle of the squares' ranks."""
        x, z = DRILL_YARD
        ground = height(x, z)
        appoint = {"name": "appoint", "position": [0, 0, 0], "components": {"BoxCollider": {
            "center": [0, ground + DRILL_YARD_SIZE[1] / 2, 0], "size": list(DRILL_YARD_SIZE)}}}
        anchor = {"name": "anchor", "position": [0, ground + DRILL_YARD_SIZE[1], 0], "scale": [0.03] * 3}
        drill = {"name": "drill", "position": [0, ground + 1.5, 0], "components": {"EmitterSound": DRILL}}
        appoint["children"] = [anchor, drill]
        self.template("Buildings/drill_yard", appoint)

    def arena(self):
        """A ring of posts on a sanded floor, where newly appointed commanders walk in: the scene "hall" for a man and a
        woman, or a man alone. The scene's paths are in world coordinates."""
        floor = cylinder(6.5, 0.18, p.mix(p.SAND, p.STONE, 0.3), 14)
        posts = join(cylinder(0.3, 1.6, p.TIMBER, 5).moved(6 * math.sin(n * math.pi / 6), 0, 6 * math.cos(n * math.pi / 6)) for n in range(12))
        x, z = ARENA
        nodes = [[x - 5, height(x, z) + 0.3, z + 3], [x, height(x, z) + 0.3, z + 1], [x + 4, height(x, z) + 0.3, z - 1]]
        walk = {"pathName": "aisle", "m_count": 2, "actionList": [
            {"m_speed": 1.6, "startNode": 1, "endNode": 3, "animationType": "WALK"},
            {"m_delayTime": 1.5, "startNode": 3, "endNode": 3, "animationType": "CHEER"},
        ]}

        def cast(name, *walkers):
            entries = [{"name": walker, "size": 3.6, "position_y": 0.8 * n, "animSpeed": 0.5} for n, walker in enumerate(walkers)]
            return {"name": name, "components": {"PathAnimSequence": walk, "SpriteQueueConfig": {"List": entries}}}

        scene = {"name": "arena_to_hall", "active": False, "children": [
            {"name": "path", "children": [{"name": "aisle", "components": {"KitLitePath": {"m_pathName": "aisle", "m_nodes": nodes, "m_pathVisible": False}}}]},
            cast("M", "CityRole"),
            cast("MF", "CityRole", "CityRole"),
        ]}
        # A tap selects it as any other building, and its plate says what it is for.
        self.building("arena", floor + posts, self.part("arena", floor + posts, name="HML"), appointed=[scene])

    def scenery(self, houses, trees):
        # What stands on the land needs no base, and the city's camera looks down on every tree.
        kinds = {
            "house_tile": (lambda plain: town.house(p.TILE, plain=plain), houses[0::3]),
            "house_slate": (lambda plain: town.house(p.SLATE, 2.2, 3.2, plain=plain), houses[1::3]),
            "house_tall": (lambda plain: town.house(p.shade(p.TILE, 0.15), 2, 2.4, plain=plain).scaled(1, 1.35, 1), houses[2::3]),
        }
        items, plain_items = [], []

        def kind(name, fine, plain, spots, spread):
            """A kind drawn from its fine model above the lowest quality, and from its plain one there, which stands
            on that quality's own land (low_land_height): each level draws its own copies of a kind."""
            placed = placements(spots, spread)
            path = self.template(name, self.part(name, fine, PLACED, name="HM"))
            items.append({"objName_Path": path, "additiveMode": True, "instance_h": placed, "instance_m": placed,
                          "instance_l": []})
            path = self.template(name + "_low", self.part(name + "_low", plain, LOW_PLACED, name="L"))
            plain_items.append({"objName_Path": path, "additiveMode": True, "instance_h": [], "instance_m": [],
                                "instance_l": placements(spots, spread, low_land_height)})

        for name, (model, spots) in kinds.items():
            # The lowest quality draws each house plain, in a third of the triangles.
            kind(name, model(False).seen_from_above(ground=0), model(True).seen_from_above(ground=0), spots, 0.1)

        broad, pines = broadleaves_and_pines(trees)
        for name, colour, spots in (("oak", p.LEAF, broad[0::3] + broad[1::3]), ("maple", p.AUTUMN, broad[2::3])):
            plain = cylinder(0.2, 1.3, p.TIMBER, 4) + sphere(1.05, colour).moved(y=1.9)
            kind(name, scenery.oak(1, colour, buried=False).seen_from_above(ground=0), plain, spots, 0.16)
        # The pines beyond the town, a quarter of a kilometre and more from the camera, have fewer sides.
        every = placements(pines, 0.2)
        # The lowest quality's stand on its own land, whose far cells are larger.
        every_low = placements(pines, 0.2, low_land_height)
        colour = p.shade(p.PINE, 0.06)
        # The lowest quality keeps one pine in LOW_WOOD of the whole wood, of a kind of its own, near and far alike, so
        # that it takes one draw: each level draws its own copies of a kind. It is one cone of four sides, as the far
        # wood's pines are, the height and breadth of the pine's three tiers. Its lightmap casts only these
        # (low_casters).
        fewer = []
        for name, sides, beyond in (("pine", 7, False), ("pine_far", 5, True)):
            kept = [n for n, spot in enumerate(pines) if (spot[0] > FAR_PINES) == beyond]
            placed = [every[n] for n in kept]
            fewer += [every_low[n] for n in kept if n % LOW_WOOD == 0]
            path = self.template(name, self.part(name, scenery.pine(2, colour, sides).seen_from_above(), PLACED, name="low"))
            items.append({"objName_Path": path, "additiveMode": True, "instance_h": placed, "instance_m": placed,
                          "instance_l": []})
        plain = cone(1.0, 2.6, colour, 4).moved(y=0.5).scaled(0.85 + 0.35 * scatter(2)).grounded(1.5).seen_from_above()
        path = self.template("pine_low", self.part("pine_low", plain, LOW_PLACED, name="low"))
        items.append({"objName_Path": path, "additiveMode": True, "instance_h": [], "instance_m": [], "instance_l": fewer})
        # The lowest quality's kinds come last, so that the other levels draw their kinds in the order that they did.
        items += plain_items

        self.template("noinstancemodel", self.part("stand_by", copies(COTTAGE, houses) + copies(SPIRE, trees)))
        return items

    def reflection(self, houses, trees):
        """The river's prepared reflection, which the middle qualities show in place of the true mirror: plain copies
        of the bridge, the mill and what stands along the banks, which its shader turns over onto the water."""
        def beside(spots):
            return [spot for spot in spots if abs(spot[0] - river(spot[1])) < 20]

        tree = cylinder(0.2, 1.3, p.TIMBER, 4) + sphere(1.05, p.LEAF).moved(y=1.9)
        mesh = (town.bridge(22).moved(river(65), 0, 65) + town.windmill().moved(MILL[0], 0, MILL[1])
                + copies(tree, beside(trees)) + copies(COTTAGE, beside(houses)))
        # On the water's layer, which the true mirror never draws into its picture.
        model = self.part("river_reflection", mesh, REFLECTION, layer=4, components={**AIRY, "WaterReflectionModel": {}})
        return self.template("river_reflection", model)

    def zones(self):
        """Six slots an area. Instanced parts are drawn where their template has them, so these stand in the world."""
        slots = [None] * 6 * max(CAMPS)
        tent, flag = self.part("tent", town.tent()), self.part("war_flag", scenery.banner(p.CRIMSON).scaled(6))
        for area, (x, z) in CAMPS.items():
            tents = [{**tent, "position": [x + CAMP_RING * math.sin(n * 1.26), 0, z + CAMP_RING * math.cos(n * 1.26)]}
                     for n in range(5)]
            # What a tap on the camp hits, round the ring of tents, and the place of its name plate above them.
            reach = 2 * (CAMP_RING + town.TENT_RADIUS)
            appoint = {"name": "appoint", "components": {"BoxCollider": {"center": [x, CAMP_HEIGHT / 2, z],
                                                                         "size": [reach, CAMP_HEIGHT, reach]}},
                       "children": [{"name": "anchor", "position": [x, CAMP_HEIGHT, z], "scale": [0.03] * 3}]}
            rest = [{**flag, "position": [x, 0, z]}, {"name": "icon", "position": [x, 10, z], "scale": [0.03] * 3}, appoint]
            name = f"camp_{area}"
            container = {"name": name, "children": [{"name": "tents_instance", "children": tents}]}
            slots[6 * area - 2] = {"objName_Path": self.template(name + "_instance", container, *rest)}
            slots[6 * area - 1] = {"objName_Path": self.template(name, *tents, *rest)}
        return slots

    def shadows(self):
        """What lies under the farms, which come and go and so are not baked."""
        outline = [(6 * math.sin(n * math.pi / 4), 0, 4 * math.cos(n * math.pi / 4)) for n in range(8)]
        blot = polygon(outline, p.fade(p.INK, 0.25)).turned(y=-50)
        return self.template("shadows", self.part("blots", join(blot.moved(x + 2, 0.22, z + 3) for x, z in FARMS), SHADE))


def generate(out):
    city = City(out)
    casters = [spot[1:] for spot in INNER.values()] + [(*MILL, 3, 12)]
    walls, plain_walls = ramparts(casters), ramparts([], plain=True)
    houses = plan_houses(casters)
    clearings = [(*spot, 11, 0) for spot in (*CAMPS.values(), *FARMS, PARADE, (80, 68), ARENA)]
    casters += clearings
    trees = plan_trees(casters)
    baked = [caster for caster in casters if caster not in clearings]
    low_baked = low_casters(baked, trees)
    base = city.base(walls, plain_walls, low_baked)
    for name, shadow_casters in (("ground", baked), ("ground_low", low_baked)):
        out.write(f"MainCity4/Lightmap/{name}.png", bake(shadow_casters).encode())
        out.write(f"MainCity4/Lightmap/{name}.png.pack", {"wrap": "Clamp"})
    city.buildings()
    out.write("Prefabs/Character/2DAnimation/SquareData.prefab", {"components": {"SquareConfig": parade_ground()}})
    out.write("Prefabs/Character/2DAnimation/path.prefab", {"components": lanes()})

    whole = {"lightmapScaleOffsetX": 1, "lightmapScaleOffsetY": 1}
    fog = {"color": p.css(FOG), "mode": "linear", "start": 170, "end": 1000}
    record = {
        "record": "Maincity_Settings",
        "cityLighting": {"ambient": [*AMBIENT, 1], "fog": fog, "lightmaps": ["MainCity4/Lightmap/ground", "MainCity4/Lightmap/ground_low"]},
        "imageeffectsData": {"bloomThreshold": BLOOM[0], "bloomIntensity": BLOOM[1], "bloomOffset": 2, "bloomColorR": 1,
                             "bloomColorG": 0.94, "bloomColorB": 0.82, "bloomColorA": 1, "overLayerIntensity": 0,
                             "enableOverLayer": False},
        # The land of the middle qualities reads the first lightmap; the lowest quality's shaded land the second.
        "buildLightmapData": {"city_build_base": [whole, {**whole, "arrayIndex": 1, "lightmapIndex": 1}]},
        "entityObjs": [
            {"objName_Path": base, "bUseSceneLightmap": True},
            {"objName_Path": city.template("base", city.part("clouds", clouds(), CLOUDS, components=AIRY))},
            {"objName_Path": city.forest()},
            {"objName_Path": city.reflection(houses, trees)},
        ],
        "sceneInstanceObjects": city.scenery(houses, trees),
        "moveObjs": [{"objName_Path": city.movers()}],
        "shadowObjs": [{"objName_Path": city.shadows()}],
        "outSceneObjs": city.zones(),
        "squareConfig": squares(),
        "sunlightObj": {"objName_Path": city.sun_shafts(),
                        "itemTransInfo": {"scale": [1, 1, 1], "local": True}},
    }
    out.write("Config/Config_Pack/mainSceneSettings.record", record)
