"""The shape that the world map's light shafts are drawn on."""

import math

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


def shaft():
    """The outline of left_side() and its mirror, in the space of the built-in quad: x = u - 0.5, y = v - 0.5."""
    left = left_side()
    right = [(1 - u, v) for u, v in left]
    corner = lambda u, v: Vertex((u - 0.5, v - 0.5, 0.0), p.WHITE, (u, v))
    triangles = []
    # A strip from the tip up, between the two sides.
    for (lu0, v0), (lu1, v1), (ru0, _), (ru1, _) in zip(left, left[1:], right, right[1:]):
        a, b, c, d = corner(lu0, v0), corner(lu1, v1), corner(ru1, v1), corner(ru0, v0)
        if lu0 < ru0:
            triangles.append((a, b, d))
        triangles.append((b, c, d))
    return Mesh(triangles)


def generate(out):
    out.write("Misc/Weather/Material/Lightshaft.glb", gltf.encode(shaft(), "Misc/Weather/Material/Lightshaft.mat"))
