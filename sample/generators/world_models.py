"""What stands on the world map. A cell is a diamond two units across."""

import base64
import math
import struct

from kit import gltf, png, scenery, sight
from kit import palette as p
from kit.mesh import box, cone, join, plane
from kit.noise import scatter

FOLDER = "Prefabs/Model/World/"

# How the map's camera sees what stands on it: pitched down by 38 degrees with a field of 35, never turned, over
# screens up to 2.4 times as wide as they are tall; and where the map's sun stands (the map's "SEA_LOCAL_ROTATION").
# Scenery that never turns keeps only the faces that these show, and those that cast its shadow.
VIEWS = sight.frustum(38, 35, 2.4) + sight.toward_light(48, 50)


def diamond():
    """The ground's quad. The map sets its texture coordinates by vertex: top, right, bottom, left."""
    corners = [0, 0, 1, -1, 0, 0, 0, 0, -1, 1, 0, 0]  # glTF is mirrored in x.
    parts = [struct.pack("<12f", *corners), struct.pack("<12f", *[0, 1, 0] * 4), bytes(32), struct.pack("<6H", 0, 2, 1, 0, 3, 2)]
    data = b"".join(parts)
    shapes = [(gltf.FLOAT, 4, "VEC3"), (gltf.FLOAT, 4, "VEC3"), (gltf.FLOAT, 4, "VEC2"), (5123, 6, "SCALAR")]
    return {
        "asset": {"version": "2.0"},
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Mesh", "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
        "accessors": [{"bufferView": n, "componentType": c, "count": k, "type": t} for n, (c, k, t) in enumerate(shapes)],
        "bufferViews": [{"buffer": 0, "byteOffset": sum(map(len, parts[:n])), "byteLength": len(parts[n])} for n in range(4)],
        "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }


def clump(make, size, seed):
    """Three of a kind, without the faces that the map's camera, always high above, and the sun never see: those that
    look straight down and those under the land."""
    spots = [(-0.35, 0.05), (0.3, 0.22), (0.08, -0.32)]
    trees = join(make(seed + n).scaled(size * (0.8 + 0.4 * scatter(seed, n))).moved(x, 0, z) for n, (x, z) in enumerate(spots))
    return sight.seen(trees.seen_from_above().above_ground(), VIEWS)


def mountain(seed, colour):
    def peak(radius, height):
        body = cone(radius, height, colour, 6) + cone(radius * 0.36, height * 0.35, p.SNOW, 6).moved(y=height * 0.67)
        return body.roughened(0.05, seed).mottled(0.07, seed)

    return (peak(0.85, 1.4) + peak(0.5, 0.8).turned(y=20).moved(0.45, 0, -0.3)).grounded(0.8)


def castle():
    walls = (box(5, 1.7, 0.6, p.STONE).moved(z=2.5) + scenery.tower(height=2.6).scaled(0.75).moved(2.5, 0, 2.5)).around(4)
    gate = box(1.0, 1.2, 0.7, p.TIMBER).moved(z=-2.5)
    yard = box(5, 0.1, 5, p.EARTH) + scenery.tower().moved(-0.7, 0, 0.7) + scenery.cottage().scaled(0.7).moved(1.0, 0, -0.2)
    return sight.seen((walls + gate + yard).scaled(0.2).turned(y=45), VIEWS)


def deer():
    """A deer, facing +z, that wanders on the meadows: larger than life beside the castle, as the wolves are, so that a
    player makes it out and can tap it."""
    body = box(0.22, 0.16, 0.5, p.EARTH).moved(y=0.3)
    legs = join(box(0.05, 0.3, 0.05, p.TIMBER).moved(x, 0, z) for x in (-0.07, 0.07) for z in (-0.18, 0.18))
    neck = box(0.08, 0.22, 0.08, p.EARTH).moved(0, 0.42, 0.22)
    head = box(0.1, 0.1, 0.18, p.EARTH).moved(0, 0.6, 0.28)
    antlers = cone(0.02, 0.16, p.PARCHMENT, 3).moved(-0.04, 0.68, 0.24) + cone(0.02, 0.16, p.PARCHMENT, 3).moved(0.04, 0.68, 0.24)
    return (body + legs + neck + head + antlers).scaled(0.8)


def deer_template(out):
    """The deer casts no shadow into the light's map, which would then be drawn again whenever a deer takes a step:
    a soft dark patch under it stands for its shadow, as it does for small things that move in many games. It answers
    a tap as far round it as the wolves do, most of the cell that it grazes on: a tap just beside so small a beast, on
    its cell, would otherwise find open ground there."""
    model = out.write(FOLDER + "Grassland/deer_model.glb", gltf.encode(deer(), FOLDER + "map/scenery.mat", faceted=True))

    def patch(u, v):
        distance = math.hypot(2 * u - 1, 2 * v - 1)
        return (0.04, 0.06, 0.03, 0.6 * max(0.0, min(1.0, (1 - distance) / 0.5)))

    out.write(FOLDER + "Grassland/deer_shadow.png", png.paint(16, 16, patch).encode())
    out.write(FOLDER + "Grassland/deer_shadow.mat", {"shader": "Engine/UnlitTransparent", "textures": {"_MainTex": "./deer_shadow.png"}})
    shadow = {"name": "shadow", "position": [0, 0.01, 0.04], "rotation": [90, 0, 0], "scale": [0.39, 0.64, 1],
              "components": {"MeshRenderer": {"mesh": "builtin/quad", "materials": ["./deer_shadow.mat"], "castShadows": "Off", "receiveShadows": False}}}
    out.write(FOLDER + "Grassland/deer.prefab", {"template": model, "components": {"MeshRenderer": {"castShadows": "Off"},
                                                                        "BoxCollider": {"center": [0, 0.5, 0.03], "size": [1.4, 1.0, 1.4]}},
                                                  "children": [shadow]})


def generate(out):
    deer_template(out)
    models = {
        "Grassland/oaks": clump(lambda seed: scenery.oak(seed, buried=False, crown=0), 0.24, 1),
        "Grassland/pines": clump(scenery.pine, 0.28, 4),
        "Grassland/autumn_oaks": clump(lambda seed: scenery.oak(seed, p.AUTUMN, buried=False, crown=0), 0.22, 7),
        "Grassland/rocks": clump(scenery.rock, 0.25, 2),
        "Grassland/mountain": mountain(1, p.ROCK),
        "Snowland/snowy_pines": clump(lambda seed: scenery.pine(seed, p.mix(p.PINE, p.SNOW, 0.45)), 0.28, 9),
        "Snowland/snowy_mountain": mountain(2, p.mix(p.ROCK, p.SNOW, 0.4)),
        "Desertland/dune_rocks": clump(lambda seed: scenery.rock(seed, p.EARTH), 0.4, 5),
        "Common/castle": castle(),
        "map/sea_surface": plane(90, 90, p.WHITE),
    }
    for name, mesh in models.items():
        out.write(f"{FOLDER}{name}.glb", gltf.encode(mesh, FOLDER + "map/scenery.mat", faceted=True))
    out.write(FOLDER + "map/diamond.gltf", diamond())
