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


def atlas(out, name, mesh, cell=CELL, width=1.0, span=2.8, trim=False):
    """A sheet of one family, which is named like the atlas. A run's frames must follow one another. Each frame is
    `cell` pixels square, takes in `span` units round the figure's middle, and is `width` units wide where a sprite of
    size 1 draws it. A trimmed frame's sprite covers only what the figure covers, and stands where the whole cell
    would: every pixel of a sprite is drawn and blended, seen or not. Its outline, a polygon round the figure that the
    packer finds, leaves out the clear corners of that rectangle too."""
    frames = f.portraits(mesh, ACTIONS, YAWS, cell, span, (0, 1, 0))
    columns = len(frames) // len(YAWS)
    sheet = png.sheet(list(frames.values()), cell, columns)
    out.write(f"FrameAnimation/{name}.png", sheet.encode())
    # The feet, a unit below the middle, seen from 30 degrees above.
    feet = round(0.5 - math.cos(math.radians(30)) / span, 2)
    sprites = list(frames)
    if trim:
        sprites = [trimmed(frame, picture, index % columns * cell, index // columns * cell, (0.5, feet))
                   for index, (frame, picture) in enumerate(frames.items())]
    settings = {"sprites": sprites, "cell": [cell, cell], "pivot": [0.5, feet], "pixelsPerUnit": cell / width}
    if trim:
        settings["outline"] = True
    out.write(f"FrameAnimation/{name}.png.pack", settings)


def trimmed(name, picture, left, top, pivot):
    """The sprite of the part of a cell that has any cover, with a clear texel round it so that filtering at its edge
    reads no neighbour, and the pivot moved so that it stays on the same texel of the sheet."""
    covered = [i for i, pixel in enumerate(picture.pixels) if pixel[3] > 0]
    if not covered:
        covered = [0]
    rows = [i // picture.width for i in covered]
    columns = [i % picture.width for i in covered]
    x0, x1 = max(min(columns) - 1, 0), min(max(columns) + 2, picture.width)
    y0, y1 = max(min(rows) - 1, 0), min(max(rows) + 2, picture.height)
    width, height = x1 - x0, y1 - y0
    # The pivot counts from the bottom left, the rectangle's rows from the top.
    bottom = picture.height - y1
    moved = [round((pivot[0] * picture.width - x0) / width, 5), round((pivot[1] * picture.height - bottom) / height, 5)]
    return {"name": name, "rect": [left + x0, top + y0, width, height], "pivot": moved}


def generate(out):
    atlas(out, "CityRole", f.body() + f.helmet() + f.sword() + f.shield())
    # Until a crowd's atlas is given to its material, it shows nothing rather than white squares. Both materials need
    # the one clear picture, and the node template draws with the city's by default: so the crowds' reads meet the
    # loads of other reads, as a real game's do.
    out.write("FrameAnimation/Clear.png", png.Picture(1, 1).encode())
    for material in ("city_sprite", "world_march"):
        out.write(f"FrameAnimation/{material}.mat",
                  {"shader": "Scenery/CrowdSprite", "textures": {"_MainTex": "./Clear.png"}})
    node = {"components": {"ParticleRenderer": {"materials": ["FrameAnimation/city_sprite.mat"]},
                           "ParticleSystem": {"playOnActivation": False}}}
    out.write("Prefabs/Character/2DAnimation/ParticleSystemNode.prefab", node)
