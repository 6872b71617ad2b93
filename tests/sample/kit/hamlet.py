"""A knight in a hamlet, a model whose sides differ, a faceted block written both ways, scenery and a cottage with and
without the faces that nothing sees, a copse with and without the faces that one camera doesn't see, and a figure's
frames whole and trimmed: the content of KitTest."""

import math

import crowds
from kit import figures, gltf, palette, scenery, sight, town
from kit.mesh import box, join, plane, terrain
from kit.rig import Clip


def generate(out):
    def height(x, z):
        return max(0, math.hypot(x, z) - 10) ** 1.3 * 0.12

    land = terrain(70, 70, 20, height, palette.GRASS).mottled(0.04)
    spots = [(r * math.sin(n), r * math.cos(n)) for n in range(30) for r in [11 + n * 0.5] if math.cos(n) > 0]
    land += join(scenery.pine(n).scaled(1.6).moved(x, height(x, z), z) for n, (x, z) in enumerate(spots))
    land += scenery.cottage().turned(y=-30).moved(-4, 0, 5) + scenery.tower().moved(5, 0, 8) + scenery.rock().moved(2.2, 0, 1)
    out.write("Land.glb", gltf.encode(land))

    knight = figures.body() + figures.helmet(plume=palette.CRIMSON) + figures.cape() + figures.sword() + figures.shield()
    walk = Clip("Walk", 1, figures.walk, events=[(0.1, "Step", "left")])
    out.write("Knight.glb", figures.model(knight, [walk, figures.IDLE]).encode())
    walking = {"name": "Walk", "clip": "./Knight.glb#Walk", "transitions": [{"to": "Idle", "when": ["Halt"], "fade": 0.2}]}
    out.write("Knight.controller", {"states": [walking, {"name": "Idle", "clip": "./Knight.glb#Idle"}]})

    sun = {"Light": {"type": "Directional", "color": "#e6d2a8", "shadows": "Soft"}}
    animator = {"Animator": {"controller": "Knight.controller"}}
    children = [
        {"name": "Sun", "rotation": [45, 40, 0], "components": sun},
        {"template": "Land.glb"},
        {"template": "Knight.glb", "rotation": [0, 130, 0], "components": animator},
    ]
    out.write("Hamlet.prefab", {"children": children})

    upper_right, lower_left = box(0.8, 0.8, 0.1, palette.CRIMSON), box(0.8, 0.8, 0.1, palette.AZURE)
    out.write("Plain.mat", {"shader": "Engine/Unlit"})
    out.write("Sign.glb", gltf.encode(upper_right.moved(0.5, 0.1) + lower_left.moved(-0.5, -0.9), "Plain.mat"))

    # Each face in a colour of its own, darker toward its foot: faceted for a shader that takes face values flat, and
    # with vertices of its own for one that doesn't. Both must look the same.
    faces = {(0, 1, 0): palette.SAND, (0, 0, -1): palette.CRIMSON, (-1, 0, 0): palette.AZURE, (1, 0, 0): palette.GRASS}
    block = box(0.7, 1.2, 0.7, palette.WHITE)
    block = block.painted(lambda _, normal: faces.get(tuple(map(round, normal)), palette.INK))
    block = (block.grounded(1.2, 0.6) + box(0.35, 0.3, 0.35, palette.SLATE).moved(y=1.2).mottled(0.2)).moved(y=-0.7)
    faceted = [
        '#pragma shader "Kit/Faceted"',
        "#pragma property _Color color 1 1 1 1",
        "#pragma property _MainTex texture white",
        "#pragma property _ShadeColor color 0.102 0.118 0.18 1",
        "#pragma pass",
        "#define FACETED",
        '#include "engine/UnlitSurface.glsl"',
    ]
    out.write("Faceted.shader", "\n".join(faceted) + "\n")
    out.write("Faceted.mat", {"shader": "./Faceted.shader"})
    out.write("Shared.glb", gltf.encode(block.turned(x=-25, y=35), "Faceted.mat", faceted=True))
    out.write("Separate.glb", gltf.encode(block.turned(x=-25, y=35), "Plain.mat"))

    # Scenery on a patch of land seen from above, whole and without the faces that no camera above sees: those inside
    # the oak's crown, those that look straight down and those under the land. Both must look the same.
    grove = scenery.oak(1).scaled(0.3).moved(-0.25, 0, 0.1) + scenery.rock(2).scaled(0.45).moved(0.3, 0, -0.2)
    trimmed = scenery.oak(1, buried=False).scaled(0.3).moved(-0.25, 0, 0.1) + scenery.rock(2).scaled(0.45).moved(0.3, 0, -0.2)
    grove, trimmed = (trees + scenery.pine(3).scaled(0.3).moved(0.25, 0, 0.35) for trees in (grove, trimmed))
    trimmed = trimmed.seen_from_above().above_ground()
    land = plane(1.5, 1.5, palette.GRASS)
    for name, trees in (("Grove", grove), ("Pruned", trimmed)):
        out.write(f"{name}.glb", gltf.encode((land + trees).moved(y=-0.35).turned(x=-40, y=30), "Plain.mat"))

    # A copse as the world map lays it out, whole and with only the faces that show to views round the test's camera,
    # which looks along +z: those hidden behind the crowns and the tiers, and those that face away, go. Both must look
    # the same to that camera.
    copse = scenery.oak(4, buried=False, crown=0).scaled(0.3).moved(-0.25, 0, 0.1) + scenery.pine(5).scaled(0.3).moved(0.25, 0, 0.3)
    copse = (copse + scenery.rock(6).scaled(0.45).moved(0.3, 0, -0.25)).seen_from_above().above_ground()
    copse = copse.moved(y=-0.35).turned(x=-40, y=30)
    for name, trees in (("Copse", copse), ("Glimpsed", sight.seen(copse, sight.frustum(0, 4, 1)))):
        out.write(f"{name}.glb", gltf.encode(land.moved(y=-0.35).turned(x=-40, y=30) + trees, "Plain.mat"))

    # A cottage beside a wall with an arch set in it, and a wall between towers, whole and without the faces that
    # nothing sees: those inside the house, the walls and the towers, and where the halves of the roof meet. Both must
    # look the same.
    wall = box(0.5, 3, 2.4, palette.STONE).moved(x=0.25)
    for name, buried in (("Cottage", True), ("Hollow", False)):
        arch = town.arch(1.2, 2.2, palette.NAVY, set_in=not buried).moved(y=0.3)
        gate = (wall + arch).turned(y=-90).moved(-2.6, 0, -2.6)
        houses = (scenery.cottage(buried=buried) + gate).scaled(0.26).moved(0.2, 0, 0)
        out.write(f"{name}.glb", gltf.encode((land + houses).moved(y=-0.35).turned(x=-40, y=30), "Plain.mat"))
    for name, buried in (("Rampart", True), ("Bare", False)):
        towers = join(scenery.tower(height=2, buried=buried).scaled(0.45).moved(0, 0, z) for z in (-1.4, 1.6))
        rampart = (town.wall(15, 2.5, buried).scaled(0.2).moved(0, 0, 0.1) + towers).scaled(0.3)
        out.write(f"{name}.glb", gltf.encode((land + rampart).moved(y=-0.35).turned(x=-40, y=30), "Plain.mat"))

    # A figure's frames as whole cells and trimmed to what it covers; two moments of one run are enough.
    crowds.ACTIONS = {"Walk": (figures.walk, [0, 0.5])}
    for name, trim in (("Whole", False), ("Trimmed", True)):
        crowds.atlas(out, name, figures.body() + figures.spear(), cell=48, span=2.2, trim=trim)
