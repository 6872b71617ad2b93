"""A battle ground: a ford between two banks, described for the client to assemble, with its lightmap and cameras."""

from kit import figures as f
from kit import gltf, png, scenery
from kit import palette as p
from kit.mesh import box, plane, sphere
from kit.rig import Clip

SCENE = "Ford"
FOLDER = f"Battle/{SCENE}/"
MODELS = "Prefabs/Model/Battle/"
LIGHTMAP = f"{SCENE}_light0"
BANKS_WIDTH = 80
# The battle cameras leave the interface, layer 5, to its own camera.
EVERYTHING_BUT_UI = -1 & ~(1 << 5)
SOLDIERS = "Prefabs/Character/Soldier/"
# A soldier's blow, whose strike lands just past the middle of the clip.
ATTACK = Clip("Attack1", 1.2, f.attack, loop=False)
# What a soldier's attack state tells the scripts: a soldier's attack (2), at the moment of the strike, at full damage.
STRIKE_MOMENT = {"class": "BattleEffectStateTrigger", "effectStateType": 2, "normalizedTime": 0.55, "damagePercent": 1}


def lightmap():
    """Warm light on the banks, fading into shade towards the far edge. A texel of 0.5 leaves the light as it is."""
    size = 32
    picture = png.Picture(size, size)
    for row in range(size):
        for column in range(size):
            light = 0.62 - 0.18 * row / size
            picture.pixels[row * size + column] = (light, light * 0.96, light * 0.88, 1)
    return picture.encode()


def place(position, rotation=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(position), "rotation": list(rotation), "scale": list(scale), "local": True}


def item(source, path, at, child=None, **settings):
    fields = [source, path, ""] + ([str(child)] if child is not None else [])
    return {"objNamePath": "|".join(fields), "isActiveSelf": True, "itemTransInfo": place(at, **settings)}


def camera(path, tag, position, rotation, field_of_view):
    return {"nodePath": path, "tag": tag, "position": list(position), "rotation": list(rotation), "cullingMask": EVERYTHING_BUT_UI,
            "fieldOfView": field_of_view, "clippingPlanes": [0.3, 200], "viewportXYZW": [0, 0, 1, 1],
            "backgroundColor": [0.56, 0.76, 0.92, 1]}


def soldier(out):
    """The foot soldier that stands in ranks behind a hero. All of them share one model, its clips and its controller;
    each keeps its own animator, so that each reports its own strikes."""
    # In the knight's blue, so that his rank reads apart from the raiders across the ford.
    mesh = f.body() + f.helmet() + f.sword() + f.shield()
    out.write(f"{SOLDIERS}Soldier.glb", f.model(mesh, (f.IDLE, ATTACK)).encode())
    clip = lambda name: f"./Soldier.glb#{name}"
    out.write(f"{SOLDIERS}Soldier.controller", {"states": [
        {"name": "Idle", "clip": clip("Idle")},
        {"name": "Attack1", "clip": clip("Attack1"), "behaviours": [STRIKE_MOMENT],
         "transitions": [{"to": "Idle", "exitTime": 1.0, "fade": 0.2}]}]})
    # The animator sits on the root, beside the scripts' helper, which its clips' end events call.
    out.write(f"{SOLDIERS}Soldier.prefab", {"template": "./Soldier.glb",
                                            "components": {"Animator": {"controller": "./Soldier.controller"}}})


def raider(out):
    """The raiders round the queen, in brown and iron as the world map's rebels are: they only stand, and fall."""
    mesh = f.body(cloth=p.TIMBER, armour=p.IRON, trim=p.IRON) + f.helmet(metal=p.IRON, trim=p.LEATHER)
    out.write(f"{SOLDIERS}Raider.glb", f.model(mesh + f.spear(metal=p.IRON), (f.IDLE,)).encode())
    out.write(f"{SOLDIERS}Raider.controller", {"states": [{"name": "Idle", "clip": "./Raider.glb#Idle"}]})
    out.write(f"{SOLDIERS}Raider.prefab", {"template": "./Raider.glb",
                                           "components": {"Animator": {"controller": "./Raider.controller"}}})


def stone(out):
    """What a hero throws: a stone with a short dusty trail."""
    dust = out.write(f"{MODELS}stone_trail.mat", {"shader": "Engine/Additive", "values": {"_Color": [0.35, 0.3, 0.22, 1]}})
    rock = sphere(0.2, p.shade(p.ROCK, -0.1), 1).roughened(0.1, 5).scaled(1.2, 0.85, 1).mottled(0.1, 5)
    out.write(f"{MODELS}stone.glb", gltf.encode(rock))
    trail = {"TrailRenderer": {"materials": [dust], "time": 0.35, "width": 0.12}}
    out.write("Prefabs/Effect/Battle/stone.prefab", {"template": "../../Model/Battle/stone.glb", "components": trail})


def generate(out):
    soldier(out)
    raider(out)
    stone(out)
    # The path of a thrown object over its flight: up and back down, steepest at the ends.
    out.write("Prefabs/Effect/Battle/throw_arc.asset",
              {"class": "BattleEffectCurve", "curve": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]]})
    # The banks and the water run on past both sides of either camera's picture on a phone as wide as 21:9.
    banks = box(BANKS_WIDTH, 0.6, 9, p.GRASS).moved(0, -0.6, -7) + box(BANKS_WIDTH, 0.6, 9, p.MEADOW).moved(0, -0.6, 7)
    out.write(f"{MODELS}ford_banks.glb", gltf.encode(banks))
    out.write(f"{MODELS}ford_water.glb", gltf.encode(plane(BANKS_WIDTH, 6, p.WATER).moved(y=-0.45)))
    out.write(f"{MODELS}ford_oak.glb", gltf.encode(scenery.oak(3)))
    out.write(f"{MODELS}ford_rock.glb", gltf.encode(scenery.rock(5)))
    for name in ("ford_banks", "ford_water", "ford_oak", "ford_rock"):
        out.write(f"{MODELS}{name}.prefab", {"template": f"./{name}.glb"})
    out.write(f"{FOLDER}{LIGHTMAP}.png", lightmap())
    trees = [item(f"{MODELS}ford_oak.prefab", f"[Root]/_empty_node_Trees/oak{n}", (x, 0, z), scale=(s, s, s))
             for n, (x, z, s) in enumerate([(-9, 8, 1.3), (-4, 10, 1.1), (6, 9, 1.4), (11, 7, 1.2), (-12, -9, 1.2), (9, -10, 1.3)])]
    rocks = [item(f"{MODELS}ford_rock.prefab", f"[Root]/_empty_node_Rocks/rock{n}", (x, -0.4, z))
             for n, (x, z) in enumerate([(-2, 1.5), (3, -1.2), (7, 2.2)])]
    root = [item(f"{MODELS}ford_banks.prefab", "[Root]/banks", (0, 0, 0)),
            item(f"{MODELS}ford_water.prefab", "[Root]/water", (0, 0, 0)), *trees, *rocks,
            item("@@Cube@@", "[Root]/standard", (0, 0.5, 6), child=-1, scale=(0.3, 1.5, 0.3))]
    points = [item("", f"[Art]/point/{name}", at, child=-1) for name, at in (("left", (-4, 0, -4)), ("right", (4, 0, 4)))]
    out.write(f"{FOLDER}{SCENE}.record", {
        "record": "SceneDataSettings",
        "sceneName": SCENE,
        "globalLighting": {"ambient": "#8a96a8", "fog": {"color": "#c8d8e4", "mode": "linear", "start": 18, "end": 70},
                           "lightmaps": []},
        "lightmapData": {"mode": 0, "lightmap": {"0": LIGHTMAP}},
        "nodeData": {
            "[Root]": {"objs": root, "lightmapData": [{"arrayIndex": 0, "lightmapIndex": 0, "lightmapScaleOffsetX": 1,
                                                       "lightmapScaleOffsetY": 1}]},
            "[Art]/point": {"objs": points},
        },
        "mainCameraData": camera("[Camera]/MainCamera_1", "MainCamera", (0, 9, -15), (30, 0, 0), 40),
        "listSubCameraData": [camera("[Camera]/Camera_CloseUpShot", "BattleShot", (0, 2, -4), (10, 0, 0), 35)],
    })
