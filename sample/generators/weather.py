"""The shapes that the world map's light shafts are drawn on, one for each shaft of the weather overlay."""

import json
import math
import posixpath

from kit import gltf
from kit import palette as p
from kit.mesh import Mesh, Vertex

# What Weather/Lightshaft adds at a pixel of its quad (u across, v along) is at most across^2 * falloff(v) * 0.3, with
# across = 1 - |2u - 1|: its colour's alpha is 0.3 and its breath at most 1 (over a bright pixel, which it screens, less). Where that stays under a quarter of a step
# of 8 bits the pixel is as it was, so the shaft is drawn only round the rest.
SHAFT_ALPHA = 0.3
UNSEEN = 0.25 / 255
# Tangents along each side of what shows, spaced evenly in v's logarithm.
TANGENTS = 5


def falloff(v):
    """The shader's v^1.4."""
    return v * (0.26386 + v * (1.49193 + v * (-1.23667 + 0.48276 * v)))


def reach(v):
    """The least u at which the shaft can change a pixel at v: its left edge, which is convex in v."""
    least = UNSEEN / SHAFT_ALPHA
    return 0.5 if falloff(v) <= least else math.sqrt(least / falloff(v)) / 2


def tip():
    """The least v at which the shaft can change a pixel."""
    low, high = 0.0, 1.0
    for _ in range(60):
        middle = (low + high) / 2
        low, high = (middle, high) if falloff(middle) <= UNSEEN / SHAFT_ALPHA else (low, middle)
    return low


def left_side():
    """Corners (u, v) from the tip to the top, each where two tangents of the left edge meet. A convex edge lies on the
    inner side of its tangents, so nothing that shows is left out; the corners are kept within the quad."""
    start = tip()
    step = 1e-6
    lines = []
    for n in range(TANGENTS):
        v = start ** (1 - (n + 0.5) / TANGENTS)
        lines.append((reach(v), (reach(v + step) - reach(v - step)) / (2 * step), v))
    at = lambda line, v: line[0] + line[1] * (v - line[2])
    corners = [(min(0.5, at(lines[0], start)), start)]
    for a, b in zip(lines, lines[1:]):
        v = (b[0] - a[0] - b[1] * b[2] + a[1] * a[2]) / (a[1] - b[1])
        corners.append((at(a, v), v))
    corners.append((at(lines[-1], 1.0), 1.0))
    return [(max(0.0, u), v) for u, v in corners]


# The overlay that the shafts hang in. Their sources meet at the origin of "Lightshafts", a little over the top edge of
# the screen, which stands this high over the overlay's middle: the interface is ten units high. On a tall screen the
# overlay shrinks to the map's band across the middle, and a shaft that reached past that edge would light the bar
# above it.
OVERLAY = "content/Assets/ResourcesAssets/Misc/Weather/Material/WeatherOverlay.prefab"
TOP_EDGE = 5.0
MATERIALS = "Misc/Weather/Material/"
# Each shaft's quad: its middle from the sources, its turn in degrees and its width and length. Its top edge's middle
# is the sources' point. The three are one mesh, drawn at once.
SHAFTS = (((3.052, -5.739), 28, (1.3, 13)), ((4.821, -5.745), 40, (0.8, 15)), ((4.792, -3.611), 53, (1.6, 12)))


def outline():
    """The corners of left_side() and its mirror, clockwise in the space of the built-in quad: x = u - 0.5 and
    y = v - 0.5."""
    left = left_side()
    right = [(1 - u, v) for u, v in reversed(left)]
    return [(u - 0.5, v - 0.5) for u, v in left + right]


def clipped(corners, cut):
    """The part of a convex outline where a * x + b * y <= c, for cut = (a, b, c)."""
    a, b, c = cut
    side = lambda point: a * point[0] + b * point[1] - c
    kept = []
    for here, there in zip(corners, corners[1:] + corners[:1]):
        near, far = side(here), side(there)
        if near <= 0:
            kept.append(here)
        if near * far < 0:
            t = near / (near - far)
            kept.append((here[0] + t * (there[0] - here[0]), here[1] + t * (there[1] - here[1])))
    return kept


def shaft(cut):
    """A fan over the outline, cut where a shaft would reach past the screen's top edge; its uv is the quad's."""
    corners = clipped(outline(), cut)
    corner = lambda x, y: Vertex((x, y, 0.0), p.WHITE, (x + 0.5, y + 0.5))
    triangles = []
    for b, c in zip(corners[1:], corners[2:]):
        a = corners[0]
        if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) > 1e-9:
            triangles.append((corner(*a), corner(*b), corner(*c)))
    return Mesh(triangles)


def placed(source, middle, turn, size):
    """A shaft's shape, cut at the screen's top edge and set where it stands under its sources, which stand `source`
    over the overlay's middle. Its uv stays that of its quad."""
    (px, py), (sx, sy) = middle, size
    sin, cos = math.sin(math.radians(turn)), math.cos(math.radians(turn))
    # The quad's point (x, y) stands source + py + sin * sx * x + cos * sy * y over the overlay's middle.
    shape = shaft((sin * sx, cos * sy, TOP_EDGE - source - py))
    at = lambda x, y, _: (px + cos * sx * x - sin * sy * y, py + sin * sx * x + cos * sy * y, 0.0)
    return shape.each(lambda vertex: vertex._replace(position=at(*vertex.position)))


def generate(out):
    overlay = json.loads(out.read(OVERLAY))
    shafts = next(node for node in overlay["children"] if node["name"] == "Lightshafts")
    renderer = shafts["components"]["MeshRenderer"]
    shapes = Mesh()
    for middle, turn, size in SHAFTS:
        shapes += placed(shafts["position"][1], middle, turn, size)
    material = MATERIALS + posixpath.basename(renderer["materials"][0])
    out.write(MATERIALS + posixpath.basename(renderer["mesh"]), gltf.encode(shapes, material))
