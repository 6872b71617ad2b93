"""The hero display: a stage with its camera, lights and backdrops, and two heroes who walk in and idle on it."""

from kit import figures as f
from kit import gltf
from kit import palette as p
from kit.mesh import box, cylinder, lathe
from kit.rig import Clip

SHOW = "Prefabs/Scene/Show/"
HEROES = "Prefabs/Character/Commander/"
NECK_CHAIN = "body/Bip001/Bip001 Spine/Bip001 Neck"

LOOK_AROUND = Clip("Idle1", 2.6, f.look_around)
# The cheer raises a banner, which a clip event puts into the free hand and takes away again.
CHEER = Clip("Specialidle", 2.0, f.cheer, loop=False,
             events=((0.25, "AttachObject", "ON$0$Bip001 L Hand"), (1.8, "AttachObject", "OFF$0")))
FLOURISH = Clip("Idle2", 1.6, f.attack, loop=False)
# Walk comes first, so that a hero starts by walking in.
CLIPS = (f.WALK, f.IDLE, LOOK_AROUND, CHEER, FLOURISH)


def controller(model):
    clip = lambda name: f"./{model}.glb#{name}"
    back = [{"to": "Idle", "when": ["Idle"], "fade": 0.25}]
    return {"states": [
        {"name": "Walk", "clip": clip("Walk"), "transitions": [{"to": "Idle", "exitTime": 2.0, "fade": 0.3}]},
        {"name": "Idle", "clip": clip("Idle"), "transitions": [
            {"to": "Idle1", "when": ["Idle1"], "fade": 0.25},
            {"to": "Specialidle", "when": ["Specialidle"], "fade": 0.25},
            {"to": "Idle2", "when": ["Idle2"], "fade": 0.25}]},
        {"name": "Idle1", "clip": clip("Idle1"), "transitions": back},
        {"name": "Specialidle", "clip": clip("Specialidle"), "transitions": back},
        {"name": "Idle2", "clip": clip("Idle2"), "transitions": back}]}


def banner(cloth):
    pole = cylinder(0.02, 1.1, p.WOOD, 5).moved(y=-0.3)
    flag = box(0.02, 0.34, 0.44, cloth).moved(0, 0.6, 0.22)
    return pole + flag + lathe([(0.035, 0.8), (0, 0.86)], p.GOLD, 5)


def hero(out, name, mesh, cloth):
    out.write(f"{HEROES}{name}.glb", f.model(mesh, CLIPS).encode())
    out.write(f"{HEROES}{name}.controller", controller(name))
    out.write(f"{HEROES}{name}_banner.glb", gltf.encode(banner(cloth)))
    neck = {"firstTransform": NECK_CHAIN, "lastTransform": NECK_CHAIN + "/Bip001 Head",
            "maxBendingAngle": [-60, 60, -30, 30], "responsiveness": 3}
    out.write(f"{HEROES}{name}.prefab", {
        "components": {"AnimatorHeadLookAtCtrl": {"enableLookAt": True, "segments": [neck], "blendAnimationLength": 1.5}},
        "children": [
            {"name": "lookpoint", "position": [0, 1.1, 0]},
            {"name": "body", "template": f"./{name}.glb",
             "components": {"Animator": {"controller": f"./{name}.controller"},
                            "CharacterAction": {"m_AttachObjects": ["body/Banner"]}},
             "overrides": {"Bip001": {"children": [{"name": "Bip001 Footsteps", "position": [0, -0.8, 0]}]}},
             "children": [{"name": "Banner", "template": f"./{name}_banner.glb", "active": False}]}]})


def stage(out):
    floor = cylinder(1.6, 0.12, p.STONE, 12) + cylinder(1.75, 0.06, p.GOLD, 12)
    hall = box(9, 5, 0.3, p.PLASTER).moved(0, 0, -3) + box(9, 0.4, 0.5, p.TIMBER).moved(0, 4.6, -2.9)
    for x in (-3, 3):
        hall += cylinder(0.3, 4.6, p.STONE, 8).moved(x, 0, -2.6)
    hall += box(1.6, 2.6, 0.05, p.CRIMSON).moved(0, 1.2, -2.82)
    field = box(9, 5, 0.3, p.SKY).moved(0, 0, -3) + box(9, 0.8, 6, p.MEADOW).moved(0, -0.75, 0)
    out.write(f"{SHOW}Show_floor.glb", gltf.encode(floor))
    out.write(f"{SHOW}bg_hall.glb", gltf.encode(hall))
    out.write(f"{SHOW}bg_field.glb", gltf.encode(field))
    out.write(f"{SHOW}bg_field.prefab", {"template": "./bg_field.glb"})
    camera = {"Camera": {"fieldOfView": 40, "nearClip": 0.1, "farClip": 60, "clearMode": "Color",
                         "backgroundColor": p.css(p.NAVY), "depth": 5}}
    out.write(f"{SHOW}Show_2D.prefab", {"children": [
        {"name": "ShowCamera", "position": [0, 1.15, 3.6], "rotation": [4, 180, 0], "components": camera},
        {"name": "roundPoint", "position": [0, 1, 0]},
        {"name": "BG_Root", "children": [{"name": "bg_hall", "template": "./bg_hall.glb"}]},
        {"name": "Floor", "template": "./Show_floor.glb"},
        {"name": "Target"},
        {"name": "light", "children": [
            {"name": "Directional light", "rotation": [45, 150, 0],
             "components": {"Light": {"type": "Directional", "color": p.css(p.SUNLIGHT), "intensity": 1.1}}},
            {"name": "Point light", "position": [1.5, 2.5, 2],
             "components": {"Light": {"type": "Point", "color": p.css(p.FLAME), "intensity": 0.6, "range": 6}}}]}]})


def generate(out):
    stage(out)
    knight = f.body() + f.helmet(plume=p.CRIMSON) + f.sword() + f.shield() + f.cape()
    queen = f.body(cloth=p.VIOLET, armour=p.GOLD, trim=p.STEEL, hair=p.AUTUMN) + f.crown() + f.spear() + f.cape(p.AZURE)
    hero(out, "Hero_Knight", knight, p.CRIMSON)
    hero(out, "Hero_Queen", queen, p.AZURE)
