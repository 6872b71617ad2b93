"""The shapes that the world map's light shafts are drawn on, one for each shaft of the weather overlay."""

import json
import math
import posixpath

from kit import gltf
from kit import palette as p
from kit.mesh import Mesh, Vertex

# What Weather/Lightshaft adds at a pixel of its quad (u across, v along) is at most across^2 * falloff(v) * 0.3, with
# across = 1 - |2u - 1|: its colour's alpha is 0.3 and its breath at most 1. Where that stays under a quarter of a step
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


def shaft(cut=None):
    """A fan over the outline, cut where a shaft would reach past the screen's top edge; its uv is the quad's."""
    corners = clipped(outline(), cut) if cut else outline()
    corner = lambda x, y: Vertex((x, y, 0.0), p.WHITE, (x + 0.5, y + 0.5))
    triangles = []
    for b, c in zip(corners[1:], corners[2:]):
        a = corners[0]
        if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) > 1e-9:
            triangles.append((corner(*a), corner(*b), corner(*c)))
    return Mesh(triangles)


def top_edge(source, node):
    """For a shaft of the overlay whose sources stand at `source` over its middle, the cut of the shaft's quad that
    keeps what lies on the screen: its quad's point (x, y) stands source + py + sin(r) * sx * x + cos(r) * sy * y over
    the overlay's middle."""
    _, y, _ = node.get("position", (0, 0, 0))
    turn = math.radians(node.get("rotation", (0, 0, 0))[2])
    sx, sy, _ = node.get("scale", (1, 1, 1))
    return math.sin(turn) * sx, math.cos(turn) * sy, TOP_EDGE - source - y


def generate(out):
    overlay = json.loads(out.read(OVERLAY))
    shafts = next(node for node in overlay["children"] if node["name"] == "Lightshafts")
    for node in shafts["children"]:
        renderer = node["components"]["MeshRenderer"]
        material = MATERIALS + posixpath.basename(renderer["materials"][0])
        shape = shaft(top_edge(shafts["position"][1], node))
        out.write(MATERIALS + posixpath.basename(renderer["mesh"]), gltf.encode(shape, material))
