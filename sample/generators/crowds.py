"""The atlas of the city's walkers, and what the crowds are drawn with."""

import math

from kit import figures as f
from kit import png

CELL = 40
# How far the figure is turned for each of the five pictures: right and down, down, up, right and up, right.
YAWS = (135, 180, 0, 45, 90)
# Each action's movement, and the moments of it that become frames.
ACTIONS = {
    "Walk": (f.walk, [n / 6 for n in range(6)]),
    "Attack": (f.attack, [0, 0.35, 0.55, 0.8]),
    "Idle": (f.idle, [0.25, 0.75]),
    "Cheer": (f.cheer, [0.1, 0.25, 0.45, 0.7]),
    "Dead": (f.fall, [0.3, 0.55, 0.8]),
}


def atlas(out, name, mesh, cell=CELL, width=1.0, span=2.8):
    """A sheet of one family, which is named like the atlas. A run's frames must follow one another. Each frame is
    `cell` pixels square, takes in `span` units round the figure's middle, and is `width` units wide where a sprite of
    size 1 draws it."""
    frames = f.portraits(mesh, ACTIONS, YAWS, cell, span, (0, 1, 0))
    sheet = png.sheet(list(frames.values()), cell, len(frames) // len(YAWS))
    out.write(f"FrameAnimation/{name}.png", sheet.encode())
    # The feet, a unit below the middle, seen from 30 degrees above.
    feet = round(0.5 - math.cos(math.radians(30)) / span, 2)
    settings = {"sprites": list(frames), "cell": [cell, cell], "pivot": [0.5, feet], "pixelsPerUnit": cell / width}
    out.write(f"FrameAnimation/{name}.png.pack", settings)


def generate(out):
    atlas(out, "CityRole", f.body() + f.helmet() + f.sword() + f.shield())
    for material in ("city_sprite", "world_march"):
        out.write(f"FrameAnimation/{material}.mat", {"shader": "Scenery/CrowdSprite"})
    node = {"components": {"ParticleRenderer": {}, "ParticleSystem": {"playOnActivation": False}}}
    out.write("Prefabs/Character/2DAnimation/ParticleSystemNode.prefab", node)
