"""The hero display: a stage with its camera, lights and backdrops, and two heroes who walk in and idle on it."""

import math

from kit import figures as f
from kit import gltf, scenery
from kit import palette as p
from kit.mesh import Mesh, box, cone, cylinder, lathe
from kit.noise import scatter
from kit.rig import Clip

SHOW = "Prefabs/Scene/Show/"
HEROES = "Prefabs/Character/Commander/"
NECK_CHAIN = "body/Bip001/Bip001 Spine/Bip001 Neck"
# The show cameras leave the interface, layer 5, to its own camera.
EVERYTHING_BUT_UI = 0xFFFFFFFF & ~(1 << 5)
# The stage floor lies on a layer of its own, so that the hero's own shadow map holds the hero alone.
FLOOR_LAYER = 12
# A stage's camera is the player's ear while it is up: the last listener put in place leads, and the one before leads
# again once the stage goes. Heard from the city's camera, far off, a hero's steps would be lost.
HEARING = {"AudioListener3D": {}}
# The ambient colour of the stages that show heroes: the scene's light after a switch is black until a scene sets its
# own, so each stage brings this, and so the lord and the camp, which the scripts show on the hero's stage, share it.
STAGE_AIR = "#40424c"
# The key light and the warm fill of a hero's stage. The key light's ambient is the one that the scripts' backgrounds
# name; no shader of the sample reads it.
STAGE_LIGHTS = [
    {"name": "Directional light", "rotation": [45, 150, 0],
     "components": {"Light": {"type": "Directional", "color": p.css(p.SUNLIGHT), "intensity": 1.1, "shadowStrength": 0.7},
                    "LightingAmbient": {"m_LightingAmbient": STAGE_AIR}}},
    {"name": "Point light", "position": [1.5, 2.5, 2],
     "components": {"Light": {"type": "Point", "color": p.css(p.FLAME), "intensity": 0.6, "range": 6}}}]
KEY_LIGHT = "light/Directional light"
# Where the show camera stands when it frames a hero in the middle, and how far down it looks, in degrees: high and far
# enough back that the whole plate, its rim too, stands above the bottom bar of buttons.
SHOW_EYE, SHOW_PITCH = (0, 1.45, 4.8), 8.5

LOOK_AROUND = Clip("Idle1", 2.6, f.look_around)
# The cheer raises a banner, which a clip event puts into the free hand and takes away again.
CHEER = Clip("Specialidle", 2.0, f.cheer, loop=False,
             events=((0.25, "AttachObject", "ON$0$Bip001 L Hand"), (1.8, "AttachObject", "OFF$0")))
FLOURISH = Clip("Idle2", 1.6, f.attack, loop=False)
# A hero's walk sounds a step as each foot comes down (from the bank "Commander_Idle" of the stages that show heroes).
STEP = "Commander_Step"
# A walk-in is so many strides, all in one pass of the clip, which its state leaves when the pass is over: the end of
# the clip, which the scripts hear of, comes once in a walk-in.
STRIDES = 2
WALK = Clip(f.WALK.name, f.WALK.seconds * STRIDES, lambda t: f.WALK.pose(t * STRIDES % 1),
            events=tuple((f.WALK.seconds * (stride + fall), "PlaySound", STEP)
                         for stride in range(STRIDES) for fall in (0.25, 0.75)))
# Walk comes first, so that a hero starts by walking in.
CLIPS = (WALK, f.IDLE, LOOK_AROUND, CHEER, FLOURISH)


def controller(model):
    clip = lambda name: f"./{model}.glb#{name}"
    back = [{"to": "Idle", "when": ["Idle"], "fade": 0.25}]
    return {"states": [
        {"name": "Walk", "clip": clip("Walk"), "transitions": [{"to": "Idle", "exitTime": 1.0, "fade": 0.3}]},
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


def skin_and_rest(mesh):
    """The faces of a figure's bare skin, and the others: only the first are drawn again by the show's scattering."""
    tones = {p.SKIN, p.shade(p.SKIN, -0.1)}
    bare = [t for t in mesh.triangles if all(vertex.colour in tones for vertex in t)]
    rest = [t for t in mesh.triangles if not all(vertex.colour in tones for vertex in t)]
    return Mesh(bare), Mesh(rest)


def hero(out, name, mesh, cloth):
    # The skin is the first sub-mesh, drawn with the skin shader, which the show's scattering draws a second time from
    # its softened picture; armour, cloth and hair are lit as any surface and stay sharp.
    skin = out.write(f"{HEROES}{name}_skin.mat", {"shader": "Character/Skin"})
    bare, rest = skin_and_rest(mesh)
    out.write(f"{HEROES}{name}.glb", f.model([(bare, skin), (rest, None)], CLIPS).encode())
    out.write(f"{HEROES}{name}.controller", controller(name))
    out.write(f"{HEROES}{name}_banner.glb", gltf.encode(banner(cloth)))
    neck = {"firstTransform": NECK_CHAIN, "lastTransform": NECK_CHAIN + "/Bip001 Head",
            "maxBendingAngle": [-60, 60, -30, 30], "responsiveness": 3}
    out.write(f"{HEROES}{name}.prefab", {
        # The neck has no keys in the clips, so the set-up pose is put back before each bend.
        "components": {"AnimatorHeadLookAtCtrl": {"enableLookAt": True, "overrideAnimation": True, "segments": [neck],
                                                  "blendAnimationLength": 1.5}},
        "children": [
            {"name": "lookpoint", "position": [0, 1.1, 0]},
            {"name": "body", "template": f"./{name}.glb",
             "components": {"Animator": {"controller": f"./{name}.controller"},
                            "CharacterAction": {"m_AttachObjects": ["body/Banner"]}, "AnimationSound": {}},
             "overrides": {"Bip001": {"children": [{"name": "Bip001 Footsteps", "position": [0, -0.8, 0]}]},
                           "Skin": {"components": {"SkinSSSTaPostEffect": {}}}},
             "children": [{"name": "Banner", "template": f"./{name}_banner.glb", "active": False}]}]})


def forest(out):
    """Pines that stand from just behind the stage to far across the field, drawn as instances by detail level: the
    whole tree within 10 units of the camera, two plain cones up to about 31.6, one cone beyond."""
    material = out.write(f"{SHOW}Forest/Pine.mat", {"shader": "Scenery/Instanced"})
    green = p.shade(p.PINE, -0.04)
    fine = scenery.pine(5, green).grounded(1.5)
    middle = cylinder(0.16, 0.7, p.TIMBER, 4) + cone(1.0, 1.6, green, 5).moved(y=0.6) + cone(0.7, 1.3, green, 5).moved(y=1.6)
    low = cone(1.0, 3.0, green, 4).moved(y=0.3)
    models = [out.write(f"{SHOW}Forest/pine_lod{n}.glb", gltf.encode(mesh, material, faceted=True))
              for n, mesh in enumerate((fine, middle, low))]
    levels = [{"name": f"pine_lod{n}", "template": model} for n, model in enumerate(models)]
    tree = out.write(f"{SHOW}Forest/pine_lod.prefab", {"template": models[0], "children": levels})
    copies = []
    for n in range(60):
        depth = 4 + 42 * scatter(n, 31) ** 1.2  # behind the stage, denser near it
        reach = 0.45 * (SHOW_EYE[2] + depth) + 1.5
        x = reach * (2 * scatter(n, 32) - 1)
        if abs(x) < 3 and depth < 9:  # keep the hero in the clear
            x = 3 + abs(x) if x >= 0 else -3 - abs(x)
        size = 0.6 + 0.4 * scatter(n, 33)
        copies.append({"name": f"pine_lod ({n})", "position": [x, -0.35, -depth],
                       "rotation": [0, 360 * scatter(n, 34), 0], "scale": [size] * 3})
    painter = {"rootNode": "copies", "prefabs": {"class": "RzInstancePrefabs", "m_prefabs": [tree]}}
    return {"name": "forest", "children": [{"name": "copies", "children": copies}],
            "components": {"RzInstancePainter": painter}}


# How wide a hall and its floor are: past both sides of the unlock's picture, whose camera stands farther back than the
# lord's, on a phone as wide as 21:9.
HALL_WIDTH = 16


def hall_walls():
    """The back wall of a hall, with its beam, two pillars and a hanging, three units behind the stage."""
    hall = box(HALL_WIDTH, 5, 0.3, p.PLASTER).moved(0, 0, -3) + box(HALL_WIDTH, 0.4, 0.5, p.TIMBER).moved(0, 4.6, -2.9)
    for x in (-3, 3):
        hall += cylinder(0.3, 4.6, p.STONE, 8).moved(x, 0, -2.6)
    return hall + box(1.6, 2.6, 0.05, p.CRIMSON).moved(0, 1.2, -2.82)


def stage_lights(cast_size):
    """The stage's lights, whose key light gives the hero its own soft shadow on the floor at High and Perfect, from a
    box of the given size round whoever stands on the target. The floor is left out of the casters, which the show's
    floor layer makes possible."""
    shadow = {"castScene": "Target", "castBounds": {"center": [0, cast_size[1] / 2 - 0.1, 0], "size": list(cast_size)},
              "receiveScene": "Floor", "receiveBounds": {"center": [0, 0.1, 0], "size": [3.6, 0.3, 3.6]},
              "mainLight": KEY_LIGHT, "ShadowCastersMask": EVERYTHING_BUT_UI & ~(1 << FLOOR_LAYER), "endDist": 12}
    return [{**STAGE_LIGHTS[0], "components": {**STAGE_LIGHTS[0]["components"], "DynamicShadow": shadow}}, STAGE_LIGHTS[1]]


def stage(out):
    floor = cylinder(1.6, 0.12, p.STONE, 12) + cylinder(1.75, 0.06, p.GOLD, 12)
    field = box(120, 0.8, 60, p.MEADOW).moved(0, -0.75, -24) + box(120, 40, 0.3, p.SKY).moved(0, -2, -54)
    # The floor reads the hero's own shadow map besides the engine's shadows.
    floor_look = out.write(f"{SHOW}Show_floor.mat", {"shader": "Show/Floor"})
    out.write(f"{SHOW}Show_floor.glb", gltf.encode(floor, floor_look))
    out.write(f"{SHOW}bg_field.glb", gltf.encode(field))
    out.write(f"{SHOW}bg_field.prefab", {"template": "./bg_field.glb", "children": [forest(out)]})
    # Tagged as the main camera: the hero's shadow fits the part of the floor that it sees, and the forest measures its
    # detail distances from it.
    camera = {"Camera": {"fieldOfView": 40, "nearClip": 0.1, "farClip": 60, "clearMode": "Color", "cullingMask": EVERYTHING_BUT_UI,
                         "backgroundColor": p.css(p.NAVY), "depth": 5}, **HEARING}
    # The stage's own air, applied on its first frame: its scene has no lighting record, so without it the ambient
    # stays black after the switch and every face that the lights miss is black.
    air = {"LightingSettings": {"m_LightingInfo": {"ambientColor": STAGE_AIR}}}
    out.write(f"{SHOW}Show_2D.prefab", {"components": {"RzShadowCaster": {"m_LightSource": KEY_LIGHT}, **air}, "children": [
        {"name": "ShowCamera", "tag": "MainCamera", "position": list(SHOW_EYE), "rotation": [SHOW_PITCH, 180, 0], "components": camera},
        {"name": "roundPoint", "position": [0, 1, 0]},
        # The field that the sample's hero stands on, from the set's first frame: a background of its own would show
        # for that frame before the one that the rules ask for replaces it.
        {"name": "BG_Root", "children": [{"name": "bg_field", "template": "./bg_field.prefab"}]},
        {"name": "Floor", "template": "./Show_floor.glb", "layer": FLOOR_LAYER},
        {"name": "Target"},
        {"name": "light", "children": stage_lights((1.4, 2.2, 1.4))}]})


# What a draw may give, by the name that the rules know each by: a shape and its colour. A draw gives ten, each of the
# first nine any of the common ones, which the rules choose; the tenth is the rare prize, the crown, larger and golden.
PRIZE_KINDS = {"sapphire": ("gem", p.AZURE), "coins": ("coin", p.GOLD), "scroll": ("scroll", p.PARCHMENT),
               "emerald": ("gem", p.EMERALD), "crimson_shield": ("shield", p.CRIMSON), "amethyst": ("gem", p.VIOLET),
               "azure_shield": ("shield", p.AZURE), "crown": ("crown", p.GOLD)}
RARE_PRIZE = "crown"
# What each place shows until the rules choose, in the order in which the prizes leave the chest.
PRIZE_LOOKS = ["sapphire", "coins", "scroll", "emerald", "crimson_shield", "coins", "amethyst", "scroll", "azure_shield",
               RARE_PRIZE]
# Seconds into the draw: the lid bursts open, then the prizes leave one after another, each flying for a while.
LID_OPENS, FIRST_PRIZE, PRIZE_GAP, PRIZE_FLIGHT = 2.0, 2.25, 0.12, 0.5
DRAW_SECONDS = 4.6
# Degrees by which a prize at rest turns aside from facing the camera, so that it shows its depth.
PRIZE_REST_TURN = 20


def prize(kind, colour):
    """One prize, about 0.4 high and centred on its own origin."""
    if kind == "gem":
        return cone(0.16, 0.2, colour, 6) + cone(0.16, 0.18, colour, 6).turned(x=180)
    if kind == "coin":
        return cylinder(0.18, 0.05, colour, 10).turned(x=90).moved(z=0.025) + cylinder(0.1, 0.06, p.shade(colour, -0.15), 6).turned(x=90).moved(z=0.03)
    if kind == "scroll":
        return cylinder(0.07, 0.36, colour, 8).turned(z=90).moved(x=0.18) + box(0.05, 0.09, 0.09, p.CRIMSON).moved(y=-0.045)
    if kind == "shield":
        return box(0.3, 0.34, 0.05, colour, top=(1.0, 1.0)).moved(y=-0.17) + box(0.08, 0.34, 0.06, p.GOLD).moved(y=-0.17)
    band = cylinder(0.2, 0.12, colour, 10).moved(y=-0.1)
    return band + sum((cone(0.05, 0.14, colour, 4).moved(0.17 * math.sin(a), 0.02, 0.17 * math.cos(a))
                       for a in [n * 2 * math.pi / 5 for n in range(5)]), box(0, 0, 0, colour))


def prize_slot(n):
    """Where a prize hovers once it is out: two rows of five in front of and above the chest, the rare one in the middle
    of the upper row and a little above the others there; the rest fill the places in order around it."""
    rare = len(PRIZE_LOOKS) - 1
    row, place = divmod(2 if n == rare else n + (n >= 2), 5)
    return [(place - 2) * 0.85, 2.05 - row * 0.58 + (0.1 if place == 2 else 0), -0.55 - 0.65 * row]


def draw_clips(out, folder):
    """The chest's lid and glow, and the prizes' flight, as clips that the draw's timeline plays."""
    opened = LID_OPENS + 0.25
    out.write(f"{folder}lucky_open.anim", {"tracks": [
        # The chest shudders before it bursts.
        {"path": "Body", "property": "euler", "keys": [[0, [0, 0, 0]], [LID_OPENS - 0.6, [0, 0, 0]], [LID_OPENS - 0.45, [0, 0, 3]],
                                                       [LID_OPENS - 0.3, [0, 0, -3]], [LID_OPENS - 0.15, [0, 0, 2]], [LID_OPENS, [0, 0, 0]]]},
        {"path": "Lid", "property": "euler", "interpolation": "Smooth",
         "keys": [[0, [0, 0, 0]], [LID_OPENS, [0, 0, 0]], [opened, [-118, 0, 0]], [opened + 0.15, [-104, 0, 0]]]},
        {"path": "Burst", "property": "scale", "interpolation": "Smooth",
         "keys": [[0, [0, 0, 0]], [LID_OPENS, [0, 0, 0]], [opened, [0.9, 1.1, 0.9]], [DRAW_SECONDS, [0.6, 0.8, 0.6]]]}]})
    tracks = []
    for n in range(len(PRIZE_LOOKS)):
        leaves = FIRST_PRIZE + n * PRIZE_GAP
        lands = leaves + PRIZE_FLIGHT
        slot = prize_slot(n)
        peak = [slot[0] * 0.5, slot[1] + 0.45, (slot[2] + 0.2) * 0.5]
        tracks.append({"path": f"prize{n}", "property": "position", "interpolation": "Smooth",
                       "keys": [[0, [0, 0.7, 0.2]], [leaves, [0, 0.7, 0.2]], [leaves + PRIZE_FLIGHT * 0.5, peak], [lands, slot]]})
        tracks.append({"path": f"prize{n}", "property": "scale", "interpolation": "Smooth",
                       "keys": [[0, [0, 0, 0]], [leaves, [0, 0, 0]], [lands, [1, 1, 1]]]})
        # A turn and a half in flight, so that each lands with its face, +z, towards the camera and turned a little
        # aside, this way or that, as the draw holds them at its end: a flat prize at rest anywhere else would show
        # its edge, the scrolls their ends.
        rest = 540 + (-PRIZE_REST_TURN if n % 2 == 0 else PRIZE_REST_TURN)
        tracks.append({"path": f"prize{n}", "property": "euler",
                       "keys": [[0, [0, 0, 0]], [leaves, [0, 0, 0]], [lands, [0, rest, 0]]]})
    out.write(f"{folder}lucky_prizes.anim", {"tracks": tracks})


def ten_draw(out):
    """The ten-fold draw: a chest that bursts open under a sweep of three shots, and ten prizes that fly out of it."""
    folder = "Prefabs/Scene/Lucky/"
    chest = box(1.2, 0.7, 0.8, p.TIMBER) + box(1.26, 0.08, 0.86, p.GOLD).moved(y=0.35) + box(0.2, 0.25, 0.05, p.GOLD).moved(0, 0.35, 0.42)
    # The lid turns about its hinge along the chest's back edge, where its object stands.
    lid = box(1.2, 0.3, 0.8, p.WOOD, top=(0.9, 0.6)).moved(z=0.4) + box(1.24, 0.06, 0.84, p.GOLD).moved(y=0.02, z=0.4)
    glow = cylinder(0.8, 0.04, p.SUNLIGHT, 12).moved(y=-0.02) + cylinder(1.0, 0.02, p.GOLD, 16).moved(y=-0.05)
    burst = lathe([(0.5, 0), (0.2, 0.9), (0, 1.1)], p.GOLD, 10)
    out.write(f"{folder}lucky_chest.glb", gltf.encode(chest + glow))
    out.write(f"{folder}lucky_lid.glb", gltf.encode(lid))
    # The light that spills out of the open chest: drawn added to what is behind it, so it glows.
    light = out.write(f"{folder}lucky_burst.mat", {"shader": "Engine/Additive", "values": {"_Color": [0.32, 0.24, 0.08, 1]}})
    out.write(f"{folder}lucky_burst.glb", gltf.encode(burst, light))
    models = {name: out.write(f"{folder}prize_{name}.glb", gltf.encode(prize(kind, colour).scaled(1.5 if kind == "crown" else 1)))
              for name, (kind, colour) in PRIZE_KINDS.items()}
    # Each place holds every prize that it may show, the one it shows the only one active.
    prizes = []
    for n, shown in enumerate(PRIZE_LOOKS):
        kinds = [RARE_PRIZE] if shown == RARE_PRIZE else [name for name in PRIZE_KINDS if name != RARE_PRIZE]
        looks = [{"name": name, "template": models[name], "active": name == shown} for name in kinds]
        prizes.append({"name": f"prize{n}", "position": [0, 0.7, 0.2], "scale": [0, 0, 0], "children": looks})
    draw_clips(out, folder)
    scene = "zebgl_lucky_scene"
    out.write(f"{folder}lucky_timeline.timeline", {"duration": DRAW_SECONDS, "tracks": [
        # The camera leaves its rest almost at once, so that the player's tap is answered before the chest shudders.
        {"class": "ShotTrack", "target": f"{scene}/Camera", "clips": [
            {"start": 0, "duration": 0.3, "camera": f"{scene}/Far"},
            {"start": 0.3, "duration": 2.5, "blend": 1.2, "camera": f"{scene}/Near"},
            {"start": 2.8, "duration": DRAW_SECONDS - 2.8, "blend": 0.8, "camera": f"{scene}/Prizes"}]},
        {"class": "MotionTrack", "target": f"{scene}/Chest",
         "clips": [{"start": 0, "duration": DRAW_SECONDS, "animation": "./lucky_open.anim"}]},
        {"class": "MotionTrack", "target": f"{scene}/Won",
         "clips": [{"start": 0, "duration": DRAW_SECONDS, "animation": "./lucky_prizes.anim"}]}]})
    shot = lambda name, at, turn: {"name": name, "position": at, "rotation": turn,
                                   "components": {"VirtualCamera": {"fieldOfView": 40, "farClip": 100}}}
    camera = {"Camera": {"fieldOfView": 40, "nearClip": 0.1, "farClip": 100, "clearMode": "Color", "cullingMask": EVERYTHING_BUT_UI,
                         "backgroundColor": p.css(p.INK), "depth": 6}, "CameraBrain": {}}
    # The chest faces the camera, down -z; its parts stand in its own space, which is turned half round.
    out.write(f"{folder}lucky_timeline.prefab", {
        "components": {"Director": {"timeline": "./lucky_timeline.timeline", "playOnActivation": False,
                                    "wrapMode": "Hold"}},
        "children": [{"name": scene, "children": [
            {"name": "Camera", "position": [0, 1.6, -5], "rotation": [10, 0, 0], "components": camera},
            {"name": "Chest", "rotation": [0, 180, 0], "children": [
                {"name": "Body", "template": "./lucky_chest.glb"},
                {"name": "Lid", "position": [0, 0.7, -0.4], "template": "./lucky_lid.glb"},
                {"name": "Burst", "position": [0, 0.65, 0], "scale": [0, 0, 0], "template": "./lucky_burst.glb"}]},
            {"name": "Won", "children": prizes},
            # Close, from the side, yet far enough back that the lid thrown open and the light above it stay in the shot,
            # which on a tall screen is a band across its middle.
            shot("Far", [0, 1.6, -5], [10, 0, 0]), shot("Near", [2.2, 1.5, -3.3], [13, -33, 0]),
            # Back and above far enough that the chest's foot and its plate stand above the bottom bar of buttons.
            shot("Prizes", [0, 2.1, -5.3], [11, 0, 0]),
            {"name": "Light", "rotation": [50, 30, 0],
             "components": {"Light": {"type": "Directional", "color": p.css(p.SUNLIGHT), "intensity": 1.2}}},
            # A cool, weak fill from below the camera, for the prizes' faces that the key light, from above, leaves black;
            # far enough away to reach both rows alike, and too weak to wash out what the key light already shows.
            {"name": "Fill", "position": [0, 0.9, -3.6],
             "components": {"Light": {"type": "Point", "color": p.css(p.HAZE), "intensity": 0.8, "range": 5.5}}},
            # The draw has no lighting of its own, so the side that the close shot sees, which neither light above
            # reaches, would be black: a low light off that side and behind it, too short to reach the prizes' rows.
            {"name": "Side", "position": [1.6, 0.3, 0.9],
             "components": {"Light": {"type": "Point", "color": p.css(p.HAZE), "intensity": 0.9, "range": 2.2}}}]}]})


def unlock(out):
    """The unlock stage, and a timeline for the knight that swings the camera round while he walks in."""
    # Its camera is the main one while it shows, so that the hero's shadow fits the part of the plate it sees.
    out.write("Prefabs/Scene/Unlock/Unlock_01.prefab", {"components": {"RzShadowCaster": {"m_LightSource": KEY_LIGHT}}, "children": [
        {"name": "ShowCamera", "tag": "MainCamera", "position": [0, 1.3, 4.9], "rotation": [6, 180, 0], "active": False,
         "components": {"Camera": {"fieldOfView": 38, "nearClip": 0.1, "farClip": 60, "clearMode": "Color", "cullingMask": EVERYTHING_BUT_UI,
                                   "backgroundColor": p.css(p.INK), "depth": 5}, **HEARING}},
        {"name": "Hall", "template": f"{SHOW}Lord_hall.glb"},
        {"name": "Floor", "template": f"{SHOW}Show_floor.glb", "layer": FLOOR_LAYER},
        {"name": "Target"},
        # Lit as the hero's stage is, so that a hero looks the same on both; the shadow's box is wider, for the
        # stride of the knight who walks in.
        {"name": "light", "children": stage_lights((1.8, 2.2, 1.8))}]})
    out.write("Prefabs/Timeline/Unlock_Knight_shell.timeline", {"duration": 3, "tracks": [
        {"class": "MotionTrack", "target": "commander/target/Unlock_Knight_high_in/body",
         "clips": [{"start": 0, "duration": 3, "animation": f"{HEROES}Hero_Knight.glb#Walk"}]}]})
    out.write("Prefabs/Timeline/Unlock_Knight_shell.prefab", {"children": [
        {"name": "commander", "components": {"Director": {"timeline": "./Unlock_Knight_shell.timeline",
                                                          "wrapMode": "Hold"}},
         "children": [{"name": "target"}]}]})
    out.write("Prefabs/Timeline/Unlock_Knight_high_in.prefab", {"template": f"{HEROES}Hero_Knight.prefab"})
    out.write("Config/Config_Pack/UnlockCharacterSettings.record", {
        "record": "CharacterShowSceneInfo",
        "lighting": {"ambient": STAGE_AIR, "lightmaps": []}})


def displays(out):
    """The lord's display, which the scripts lay over any scene, and the camp display's three parts."""
    # It clears to a colour of the hall's own, which nothing of the hall lets through: the scene below, painted over
    # whole, is then not drawn at all.
    camera = {"Camera": {"fieldOfView": 30, "nearClip": 0.1, "farClip": 30, "clearMode": "Color", "cullingMask": EVERYTHING_BUT_UI,
                         "backgroundColor": p.css(p.PLASTER), "depth": 8}, **HEARING}
    boards = box(HALL_WIDTH, 0.1, 6.5, p.WOOD).moved(0, -0.1, 0)
    out.write(f"{SHOW}Lord_hall.glb", gltf.encode(hall_walls() + boards))
    out.write(f"{SHOW}Lord_Display.prefab", {"position": [0, -100, 0], "children": [
        {"name": "ShowCamera", "position": [0, 1.15, 4.8], "rotation": [3, 180, 0], "components": camera},
        # The lord receives in a hall of its own, walled and floored as far as its camera sees, so that it looks the same
        # over whichever scene is below.
        {"name": "Hall", "template": f"{SHOW}Lord_hall.glb"},
        {"name": "Floor", "template": f"{SHOW}Show_floor.glb", "scale": [0.6, 1, 0.6]},
        {"name": "Stand"},
        {"name": "light", "children": [
            {"name": "Directional light", "rotation": [40, 160, 0], "components": {"Light": {"type": "Directional"}}},
            # A soft fill: the stage's air lights the hall as well, and a full one washed the plate out to white.
            {"name": "Point light", "position": [1, 2, 2], "components": {"Light": {"type": "Point", "intensity": 0.5, "range": 5}}}]}]})
    camp = "Prefabs/Scene/Camp/"
    # Canvas a shade deeper than parchment, so that its sunlit side keeps its colour in the stage's light and air.
    tent = lathe([(1.2, 0), (0.2, 1.6), (0, 1.7)], p.shade(p.PARCHMENT, -0.15), 6) + cylinder(0.05, 2.1, p.WOOD, 4)
    # Past the picture's sides on a phone as wide as 21:9, its far edge the horizon behind the tents.
    ground = box(40, 0.2, 10, p.EARTH).moved(y=-0.2)
    out.write(f"{camp}camp_bg.glb", gltf.encode(ground + tent.moved(-3, 0, -2) + tent.scaled(0.8).moved(2.5, 0, -3)))
    out.write(f"{camp}camp_bg.prefab", {"template": "./camp_bg.glb",
                                        "components": {"AnimationPlayer": {"clips": [f"./camp_sway.anim"], "playOnActivation": True}}})
    out.write(f"{camp}camp_sway.anim", {"loop": True, "tracks": [
        {"property": "euler", "interpolation": "Smooth", "keys": [[0, [0, -2, 0]], [2, [0, 2, 0]], [4, [0, -2, 0]]]}]})
    # The root stands at the origin, so its parts keep well below whatever scene it is shown over.
    out.write(f"{camp}CampShow_root.prefab", {"children": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, -197.6, 7], "rotation": [12, 180, 0],
         "components": {"Camera": {"fieldOfView": 40, "clearMode": "Color", "cullingMask": EVERYTHING_BUT_UI,
                                   "backgroundColor": p.css(p.SKY), "depth": 9}, **HEARING}},
        {"name": "bg", "position": [0, -200, 0]}, {"name": "Target", "position": [0, -200, 1]},
        {"name": "Sun", "rotation": [45, 150, 0], "components": {"Light": {"type": "Directional"}}}]})


def generate(out):
    stage(out)
    ten_draw(out)
    unlock(out)
    displays(out)
    knight = f.body() + f.helmet(plume=p.CRIMSON) + f.sword() + f.shield() + f.cape()
    queen = f.body(cloth=p.VIOLET, armour=p.GOLD, trim=p.STEEL, hair=p.AUTUMN, face="fine")
    queen += f.crown() + f.spear() + f.cape(p.AZURE)
    # The hill raiders' chief, whom the battle sets against the knight: in the raiders' brown and iron, not in the
    # colours of the player's own lord.
    chief = f.body(cloth=p.TIMBER, armour=p.IRON, trim=p.IRON, hair=p.INK) + f.helmet(metal=p.IRON, trim=p.LEATHER, plume=p.AUTUMN)
    chief += f.spear(metal=p.IRON) + f.cape(p.LEATHER)
    hero(out, "Hero_Knight", knight, p.CRIMSON)
    hero(out, "Hero_Queen", queen, p.AZURE)
    hero(out, "Hero_Raider", chief, p.LEATHER)
