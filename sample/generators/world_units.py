"""The soldiers, goods and camps that stand and march on the world map, and the monsters that roam it."""

from generators.crowds import atlas
from kit import figures as f
from kit import gltf
from kit import palette as p
from kit import png
from kit.mesh import box, cone, cylinder, plane, sphere

# The marches' cloth is painted in this key colour; their shader dyes it in the colour of the march's camp.
KEY = p.rgb(0x33CC33)
# In world units: a march's soldier stands about two fifths of a cell high.
MARCH_FRAME_WIDTH = 1.15

MARCH_SHADER = """// The soldiers of a march: pixels of the key green take the colour of the march's camp.
#pragma shader "Sample/March"
#pragma queue Transparent
#pragma tag RenderType Transparent
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _MaskColor color 1 1 1 1

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma cull off
#include "engine/Albedo.glsl"

#ifdef VERTEX

void main()
{
    PassAlbedo();
    gl_Position = WorldToClip(ObjectToWorld(a_Position));
}

#else

uniform vec4 _MaskColor;

void main()
{
    vec4 colour = Albedo();
    float key = colour.g - max(colour.r, colour.b);
    float dye = smoothstep(0.12, 0.3, key);
    vec3 dyed = _MaskColor.rgb * (0.35 + 0.9 * colour.g);
    o_Color = vec4(mix(colour.rgb, dyed, dye), colour.a);
}

#endif
"""


def goods():
    """A sack on a frame, carried in both arms."""
    return f.held((sphere(0.22, p.THATCH).scaled(1, 0.8, 1) + box(0.5, 0.08, 0.3, p.WOOD).moved(y=-0.18)).moved(y=0.2))


def beast():
    """A low-poly wolf: a glTF model that a monster's template shows. It is dark and stands on a red ring, so that it
    reads as the thing to fight among the map's grey rocks and brown deer."""
    fur = p.shade(p.INK, 0.08)
    body = sphere(0.5, fur).scaled(1.4, 0.7, 0.8).moved(y=0.7)
    head = sphere(0.3, fur).moved(0.75, 0.95, 0) + cone(0.14, 0.3, p.INK, 4).turned(z=-90).moved(1.0, 0.9, 0)
    eyes = box(0.06, 0.06, 0.3, p.FLAME).moved(0.98, 1.02, 0)
    ears = cone(0.08, 0.2, p.INK, 4).moved(0.7, 1.2, 0.12) + cone(0.08, 0.2, p.INK, 4).moved(0.7, 1.2, -0.12)
    legs = sum((box(0.14, 0.5, 0.14, p.INK).moved(x, 0.25, z) for x in (-0.45, 0.45) for z in (-0.22, 0.22)), box(0, 0, 0, p.INK))
    tail = cone(0.1, 0.55, fur, 4).turned(z=100).moved(-0.7, 0.85, 0)
    ring = cylinder(0.95, 0.03, p.CRIMSON, 12)
    return (body + head + eyes + ears + legs + tail + ring).scaled(0.6).turned(y=-90)


BADGE_SHADER = """// An alliance's badge: the frame's red is its rim, its alpha the badge's outline; the pattern's alpha is the emblem.
#pragma shader "Sample/Badge"
#pragma queue Transparent
#pragma property _MainTex texture white
#pragma property _BackTex texture white
#pragma property _BackBlackColor color 1 1 1 1
#pragma property _BackWhiteColor color 1 1 1 1
#pragma property _Dissolve float 0

#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma cull off
#include "engine/Common.glsl"

VARYING vec2 v_Uv;

#ifdef VERTEX

void main()
{
    v_Uv = a_Uv0.xy;
    gl_Position = ObjectToClip(a_Position);
}

#else

uniform sampler2D _MainTex;
uniform sampler2D _BackTex;
uniform vec4 _BackBlackColor;
uniform vec4 _BackWhiteColor;
uniform float _Dissolve;

void main()
{
    vec4 frame = texture(_BackTex, v_Uv);
    vec4 pattern = texture(_MainTex, v_Uv);
    vec3 field = vec3(0.13, 0.16, 0.24) + 0.12 * v_Uv.y;
    vec3 colour = mix(field, _BackBlackColor.rgb, pattern.a);
    colour = mix(colour, _BackWhiteColor.rgb * (0.75 + 0.25 * v_Uv.y), frame.r);
    float alpha = frame.a * (1.0 - smoothstep(v_Uv.y - 0.05, v_Uv.y + 0.05, _Dissolve * 1.1));
    if (alpha < 0.01) discard;
    o_Color = vec4(colour, alpha);
}

#endif
"""


def shield(u, v):
    """How far inside a heater shield a point is, in picture units: negative outside."""
    x, y = abs(u - 0.5), v
    width = 0.44 if y > 0.45 else 0.44 * max(0.0, (y - 0.04) / 0.41) ** 0.7
    return min(width - x, 0.95 - y, y - 0.04)


def round_frame(u, v):
    return 0.46 - ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5


def frame_picture(inside):
    def colour(u, v):
        depth = inside(u, v)
        alpha = min(1.0, max(0.0, depth * 80 + 0.5))
        rim = 1.0 if depth < 0.07 else 0.0
        return (rim, rim, rim, alpha)

    return png.paint(128, 128, colour)


def star(u, v):
    import math

    x, y = u - 0.5, v - 0.55
    radius, angle = math.hypot(x, y), math.atan2(y, x)
    arm = math.cos(5 * (angle - math.pi / 2)) * 0.5 + 0.5
    return 1.0 if radius < 0.12 + 0.14 * arm ** 3 else 0.0


def tower(u, v):
    x, y = abs(u - 0.5), v
    body = x < 0.12 and 0.25 < y < 0.62
    merlons = 0.62 <= y < 0.7 and (x < 0.035 or 0.07 < x < 0.14)
    gate = x < 0.04 and y < 0.36
    return 1.0 if (body or merlons) and not gate else 0.0


def pattern_picture(shape):
    return png.paint(128, 128, lambda u, v: (1, 1, 1, shape(u, v)))


def badge_files(out):
    folder = "Art/Badge/"
    out.write(folder + "frame_shield.png", frame_picture(shield).encode())
    out.write(folder + "frame_round.png", frame_picture(round_frame).encode())
    out.write(folder + "pattern_star.png", pattern_picture(star).encode())
    out.write(folder + "pattern_tower.png", pattern_picture(tower).encode())
    common = "Prefabs/Model/World/Common/"
    out.write(common + "badge.shader", BADGE_SHADER)
    material = out.write(common + "badge.mat", {"shader": "./badge.shader"})
    # Standing up, facing the camera's side of the map.
    face = plane(1.3, 1.3, p.WHITE).turned(x=-90).moved(y=0.65)
    model = out.write(common + "badge_model.glb", gltf.encode(face, material))
    out.write(common + "badge.prefab", {"children": [{"name": "model", "template": model}], "components": {"LuaEngineCompomentHelp": {}}})


def herald(out):
    """A short story of the world map, played over the player's castle: a banner rises beside it while the camera comes
    down from high above and swings round. The scripts put a badge on the banner's top and write its title."""
    folder = "Prefabs/Timeline/World/"
    pole = cylinder(0.04, 2.6, p.WOOD, 6) + sphere(0.09, p.GOLD).moved(y=2.65)
    cloth = box(0.04, 0.9, 0.8, p.CRIMSON).moved(0, 2.1, 0.42) + box(0.05, 0.1, 0.82, p.GOLD).moved(0, 1.6, 0.42)
    out.write(folder + "herald_banner.glb", gltf.encode(pole + cloth, "Prefabs/Model/World/map/scenery.mat", faceted=True))
    out.write(folder + "herald_rise.anim", {"tracks": [
        {"path": "", "property": "position", "interpolation": "Smooth", "keys": [[0, [1.2, -2.8, 1.2]], [2.5, [1.2, 0, 1.2]]]}]})
    # Steep enough that the view ends within the cells that the map streams.
    shots = [("High", [0, 16, -20], [38, 0, 0]), ("Low", [-2.8, 6.5, -4.6], [40, 33, 0]), ("Round", [4.6, 6, -3.6], [40, -44, 0])]
    shot = lambda name, at, turn: {"name": name, "position": at, "rotation": turn,
                                   "components": {"VirtualCamera": {"fieldOfView": 35, "nearClip": 0.3, "farClip": 200}}}
    # Under the HUD's top bar, which holds the player's card, the notice and the gear, and across the middle of the
    # design's width, in its units.
    title = {"TextControl": {"box": [99, 124, 1136, 60], "fontSize": 40, "align": "Center", "color": p.css(p.PARCHMENT), "outline": 2}}
    out.write(folder + "herald.timeline", {"duration": 6, "tracks": [
        {"class": "ShotTrack", "clips": [{"start": 0, "duration": 1.5, "camera": "High"},
                                         {"start": 1.5, "duration": 2.5, "blend": 1.5, "camera": "Low"},
                                         {"start": 4, "duration": 2, "blend": 1.5, "camera": "Round"}]},
        {"class": "MotionTrack", "target": "banner", "clips": [{"start": 0.5, "duration": 5.5, "animation": "./herald_rise.anim"}]},
        {"class": "ActivationTrack", "target": "Canvas", "clips": [{"start": 1, "duration": 5}]}]})
    # Sparks that burst from the banner's top once; the scripts play them and hear when they are over.
    out.write(folder + "herald_spark.mat", {"shader": "Weather/Particle", "values": {"_Color": [1.0, 0.82, 0.35, 1]}})
    sparks = {"duration": 0.5, "loop": False, "burst": 48, "box": [0.3, 0.3, 0.3], "spread": 75, "speed": [1.4, 2.6],
              "lifetime": [0.7, 1.3], "size": [0.07, 0.13], "gravity": [0, -2.4, 0]}
    out.write(folder + "herald_sparks.prefab", {"components": {
        "ParticleRenderer": {"materials": ["./herald_spark.mat"], "mode": "Billboard"},
        "ParticleSystem": {"emission": sparks, "playOnActivation": False}}})
    out.write(folder + "herald.prefab", {
        "components": {"Director": {"timeline": "./herald.timeline", "playOnActivation": False, "wrapMode": "Hold"}},
        "children": [*(shot(*s) for s in shots),
                     {"name": "banner", "position": [1.2, -2.8, 1.2], "children": [
                         {"name": "model", "template": "./herald_banner.glb"}, {"name": "top", "position": [0, 2.8, 0], "scale": [0.6, 0.6, 0.6]}]},
                     {"name": "Canvas", "active": False, "children": [{"name": "title", "components": title}]}]})


def generate(out):
    badge_files(out)
    herald(out)
    # The arc of a thrown effect: up and down over the flight, a unit high for every ten units of way.
    out.write("Prefabs/Effect/Battle/arc.asset", {"class": "BattleEffectCurve", "curve": [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]})
    # A march's sprites keep the default size, so their frames are drawn large enough to stand beside the scenery. The
    # figure fills more of its frame than the city's do, which keeps the frames, and what it costs to draw them, small;
    # and each frame's sprite is trimmed to the figure, since fifty marches' clear corners cost as much as their soldiers.
    march = {"cell": 48, "width": MARCH_FRAME_WIDTH, "span": 2.2, "trim": True}
    atlas(out, "world_saber", f.body(cloth=KEY) + f.helmet() + f.sword() + f.shield(cloth=KEY), **march)
    atlas(out, "world_spear", f.body(cloth=KEY, armour=p.LEATHER) + f.helmet(plume=KEY) + f.spear(), **march)
    atlas(out, "world_march_carriage", f.body(cloth=KEY, armour=p.LEATHER) + goods(), **march)
    atlas(out, "world_march_resource", goods().moved(z=0.3), **march)
    atlas(out, "world_rebel", f.body(cloth=p.TIMBER, armour=p.IRON, trim=p.IRON) + f.spear(metal=p.IRON), trim=True)
    out.write("FrameAnimation/world_march_run.shader", MARCH_SHADER)
    out.write("FrameAnimation/world_march_run.mat", {"shader": "./world_march_run.shader"})

    common = "Prefabs/Model/World/Common/"
    # A march is heard on its way, from where it is, until it goes.
    tramp = {"AudioEvents": [{"ID": 1, "name": "Outer_March"}], "FadeOutTime": 0.5}
    out.write(common + "march.prefab", {"components": {"MarchControl": {}, "EmitterSound": tramp}})
    wolf = out.write(common + "wolf_model.glb", gltf.encode(beast(), "Prefabs/Model/World/map/scenery.mat", faceted=True))
    out.write(common + "wolf.prefab", {"children": [{"name": "model", "template": wolf}], "components": {"MonsterControl": {}, "BoxCollider": {"center": [0, 0.5, 0], "size": [1.4, 1.0, 1.4]}}})
    # Four rebels round their fire, each wandering round its own marker.
    markers = [{"name": f"rebel{n}", "position": [x, 0, z]} for n, (x, z) in enumerate([(-0.3, 0.2), (0.3, 0.25), (0.25, -0.25), (-0.3, -0.2)])]
    fire = {"name": "fire", "template": out.write(common + "rebel_fire.glb", gltf.encode(cone(0.12, 0.25, p.FLAME, 5), "Prefabs/Model/World/map/scenery.mat", faceted=True))}
    soldiers = [{"soldierTrans": m["name"], "patrolSpeed": 0.25, "patrolRadius": 0.12, "spriteSize": 0.6} for m in markers]
    soldiers[0]["patrolSpeed"] = 0.15
    out.write(common + "rebels.prefab", {"children": [fire, *markers], "components": {"RebelsControl": {"spriteName": "world_rebel", "animDatas": soldiers}}})
