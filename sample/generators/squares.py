"""The atlas of the parade ground's soldiers: four kinds in four levels, which only stand, cheer, strike and fall."""

from kit import figures as f
from kit import palette as p
from kit import png
from kit.mesh import box, cylinder, lathe, sphere

CELL = 32
# The five pictures, as in the walkers' atlas: right and down, down, up, right and up, right.
YAWS = (135, 180, 0, 45, 90)
# Soldiers on parade never walk, so they have no walking run.
ACTIONS = {
    "Attack": (f.attack, [0, 0.35, 0.55, 0.8]),
    "Idle": (f.idle, [0.25, 0.75]),
    "Cheer": (f.cheer, [0.1, 0.25, 0.45, 0.7]),
    "Dead": (f.fall, [0.3, 0.55, 0.8]),
}
# A level's cloth, and whether its helmet bears a plume.
LEVELS = {1: (p.EARTH, None), 2: (p.AZURE, None), 3: (p.CRIMSON, p.WHITE), 4: (p.VIOLET, p.GOLD)}


def horse(coat):
    """A low-poly mount under the rider, which sways and falls with them."""
    barrel = box(0.5, 0.55, 1.5, coat, top=0.9).moved(y=0.62)
    neck = box(0.26, 0.62, 0.3, coat, top=0.7).turned(x=-30).moved(0, 1.05, 0.65)
    head = box(0.22, 0.24, 0.5, coat, top=0.8).moved(0, 1.35, 0.95)
    legs = cylinder(0.07, 0.62, p.shade(coat, -0.25), 5).moved(0.18, 0, 0.55).mirrored()
    legs += cylinder(0.07, 0.62, p.shade(coat, -0.25), 5).moved(0.18, 0, -0.55).mirrored()
    return (barrel + neck + head + legs).scaled(1.1, 1, 1).moved(y=-0.1).bound(f.ROOT)


def bow():
    return f.held(lathe([(0.02, -0.55), (0.03, 0), (0.02, 0.55)], p.WOOD, 4).scaled(1, 1, 0.4))


def soldier(kind, level):
    cloth, plume = LEVELS[level]
    trim = p.GOLD if level >= 3 else p.STEEL
    dressed = f.body(cloth=cloth, trim=trim)
    if kind == "saber":
        return dressed + f.helmet(trim=trim, plume=plume) + f.sword(trim=trim) + f.shield(cloth, trim)
    if kind == "rider":
        return (dressed + f.helmet(trim=trim, plume=plume) + f.spear() + f.cape(cloth)).moved(y=0.55) + horse(p.TIMBER)
    if kind == "lancer":
        return dressed + f.helmet(trim=trim, plume=plume or cloth) + f.spear()
    hood = sphere(0.2, p.shade(cloth, -0.2)).scaled(1, 0.8, 1).moved(0, 1.64, -0.03).bound(f.HEAD)
    return dressed + hood + f.cape(p.shade(cloth, -0.3)) + bow()


def family(name, mesh):
    frames = f.portraits(mesh, ACTIONS, YAWS, CELL, 3.4, (0, 1.1, 0))
    return {f"{name}-{key}": picture for key, picture in frames.items()}


def generate(out):
    frames = {}
    for kind in ("saber", "rider", "lancer", "archer"):
        for level in LEVELS:
            frames.update(family(f"{kind}{level}", soldier(kind, level)))
    sheet = png.sheet(list(frames.values()), CELL, len(frames) // (4 * len(LEVELS)))
    out.write("FrameAnimation/CitySquare.png", sheet.encode())
    settings = {"sprites": list(frames), "cell": [CELL, CELL], "pivot": [0.5, 0.2], "pixelsPerUnit": CELL}
    out.write("FrameAnimation/CitySquare.png.pack", settings)
