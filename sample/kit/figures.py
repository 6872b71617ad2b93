"""The sample's people: one skeleton, a body dressed to order, and the movements that everyone shares.

A figure is about 1.8 units tall and faces +z.
"""

import math

from . import gltf
from . import palette as p
from . import png
from .mesh import box, cone, cylinder, join, lathe, sphere
from .rig import Clip, Skeleton, keyed

ROOT, SPINE, NECK, HEAD = "Bip001", "Bip001 Spine", "Bip001 Neck", "Bip001 Head"
L_ARM, L_FOREARM, L_HAND = "Bip001 L UpperArm", "Bip001 L Forearm", "Bip001 L Hand"
R_ARM, R_FOREARM, R_HAND = "Bip001 R UpperArm", "Bip001 R Forearm", "Bip001 R Hand"
L_THIGH, L_CALF, R_THIGH, R_CALF = "Bip001 L Thigh", "Bip001 L Calf", "Bip001 R Thigh", "Bip001 R Calf"
CAPE = "Cape"

_ARMS = ((-1, L_ARM, L_FOREARM, L_HAND), (1, R_ARM, R_FOREARM, R_HAND))
_LEGS = ((-1, L_THIGH, L_CALF), (1, R_THIGH, R_CALF))
_GRIP = (0.33, 0.76, 0.0)


def skeleton():
    bones = Skeleton().bone(ROOT, None, (0, 0.8, 0)).bone(SPINE, ROOT, (0, 0.9, 0))
    bones.bone(NECK, SPINE, (0, 1.34, 0)).bone(HEAD, NECK, (0, 1.42, 0)).bone(CAPE, SPINE, (0, 1.32, -0.17))
    for side, arm, forearm, hand in _ARMS:
        bones.bone(arm, SPINE, (side * 0.31, 1.26, 0)).bone(forearm, arm, (side * 0.33, 1.02, 0))
        bones.bone(hand, forearm, (side * 0.33, 0.8, 0))
    for side, thigh, calf in _LEGS:
        bones.bone(thigh, ROOT, (side * 0.12, 0.76, 0)).bone(calf, thigh, (side * 0.12, 0.42, 0))
    return bones


def _square_face(skin, hair):
    """A broad jaw under short hair."""
    face = lathe([(0.1, 1.39), (0.165, 1.47), (0.175, 1.62), (0.12, 1.71)], skin)
    face += box(0.03, 0.05, 0.02, p.INK).moved(0.05, 1.53, 0.155).mirrored()
    face += box(0.04, 0.06, 0.04, p.shade(skin, -0.1), top=0.4).moved(0, 1.48, 0.16)
    crown = lathe([(0.19, 1.58), (0.185, 1.67), (0.09, 1.75)], hair).turned(x=-14).moved(0, 0.06, 0.38)
    return face + crown


def _fine_face(skin, hair):
    """A jaw that stands upright down to the chin, so that it takes the light as the cheeks do (a jaw that narrows
    below them faces the floor, falls into its own shade and reads as a beard), red lips, and long hair that falls to
    the shoulders and frames the cheeks."""
    face = lathe([(0, 1.4), (0.166, 1.4), (0.168, 1.47), (0.174, 1.62), (0.12, 1.71)], skin)
    face += box(0.03, 0.045, 0.02, p.INK).moved(0.05, 1.54, 0.158).mirrored()
    face += box(0.05, 0.014, 0.02, p.shade(hair, -0.3), top=0.6).moved(0.05, 1.585, 0.16).mirrored()
    face += box(0.035, 0.05, 0.035, p.shade(skin, -0.1), top=0.4).moved(0, 1.5, 0.16)
    face += box(0.06, 0.022, 0.02, p.mix(p.CRIMSON, skin, 0.3)).moved(0, 1.46, 0.148)
    crown = lathe([(0.19, 1.58), (0.185, 1.67), (0.09, 1.75)], hair).turned(x=-14).moved(0, 0.06, 0.38)
    fall = box(0.38, 0.5, 0.1, hair, top=(0.95, 1)).moved(0, 1.18, -0.13)
    locks = box(0.05, 0.42, 0.12, hair, top=(1.2, 1)).moved(0.175, 1.22, -0.03).mirrored()
    return face + crown + fall + locks


FACES = {"square": _square_face, "fine": _fine_face}


def body(cloth=p.AZURE, armour=p.STEEL, trim=p.GOLD, skin=p.SKIN, hair=p.TIMBER, face="square"):
    """A bare-headed, empty-handed figure with one of the `FACES`. Add gear to it with `+`."""
    head = FACES[face](skin, hair)
    chest = lathe([(0.19, 0.9), (0.26, 1.16), (0.25, 1.28), (0.11, 1.37)], armour).scaled(1, 1, 0.72)
    tabard = box(0.17, 0.38, 0.36, cloth, top=(1.25, 1.05)).moved(y=0.9)
    badge = cylinder(0.055, 0.02, trim, 4).turned(y=45).turned(x=90).moved(0, 1.16, 0.18)
    skirt = lathe([(0.27, 0.6), (0.2, 0.9)], cloth).scaled(1, 1, 0.8)
    belt = cylinder(0.215, 0.07, p.LEATHER).scaled(1, 1, 0.88).moved(y=0.86) + box(0.08, 0.08, 0.03, trim).moved(0, 0.855, 0.19)
    parts = [(chest + tabard + badge).bound(SPINE), (skirt + belt).bound(ROOT), head.bound(HEAD)]
    parts.append(cylinder(0.075, 0.1, skin, 6).moved(y=1.33).bound(NECK))
    for side, arm, forearm, hand in _ARMS:
        pauldron = lathe([(0.13, 1.19), (0.125, 1.28), (0.05, 1.35)], armour, 6) + cylinder(0.138, 0.03, trim, 6).moved(y=1.17)
        sleeve = cylinder(0.07, 0.24, cloth, 6, top=1.15).moved(y=1.0)
        parts.append((pauldron + sleeve).moved(x=side * 0.32).bound(arm))
        parts.append(cylinder(0.06, 0.23, p.LEATHER, 6, top=1.35).moved(side * 0.33, 0.81).bound(forearm))
        parts.append(sphere(0.072, skin).moved(side * 0.33, 0.76).bound(hand))
    for side, thigh, calf in _LEGS:
        parts.append(cylinder(0.08, 0.36, p.NAVY, 6, top=1.25).moved(side * 0.12, 0.4).bound(thigh))
        boot = cylinder(0.075, 0.4, p.LEATHER, 6, top=1.3).moved(y=0.04) + box(0.15, 0.1, 0.27, p.TIMBER, top=0.8).moved(z=0.04)
        parts.append(boot.moved(x=side * 0.12).bound(calf))
    return join(parts)


def helmet(metal=p.STEEL, trim=p.GOLD, plume=None):
    dome = lathe([(0.205, 1.61), (0.195, 1.72), (0.11, 1.81), (0, 1.85)], metal) + cylinder(0.215, 0.04, trim).moved(y=1.6)
    dome += box(0.03, 0.16, 0.16, metal).moved(0.18, 1.45, -0.02).mirrored() + box(0.3, 0.18, 0.04, metal).moved(0, 1.43, -0.17)
    if plume:
        dome += sphere(0.1, plume).scaled(0.55, 1, 2).turned(x=-25).moved(0, 1.89, -0.08)
    return dome.bound(HEAD)


def crown(metal=p.GOLD):
    points = cone(0.05, 0.12, metal, 4).moved(0, 1.73, 0.15).around(6)
    return (cylinder(0.185, 0.07, metal, top=1.06).moved(y=1.67) + points).bound(HEAD)


def cape(cloth=p.CRIMSON):
    return box(0.62, 0.9, 0.03, cloth, top=(0.62, 1)).moved(y=-0.9).turned(x=9).moved(0, 1.33, -0.17).bound(CAPE)


def sword(metal=p.STEEL, trim=p.GOLD):
    blade = lathe([(0.05, 0.1), (0.055, 0.66), (0, 0.78)], metal, 4).turned(y=45).scaled(0.35, 1, 1)
    hilt = cylinder(0.025, 0.2, p.TIMBER, 5).moved(y=-0.1) + box(0.05, 0.04, 0.24, trim).moved(y=0.08)
    return held(blade + hilt + sphere(0.04, trim).moved(y=-0.11))


def spear(metal=p.STEEL):
    head = lathe([(0.02, 1.15), (0.06, 1.24), (0, 1.45)], metal, 4)
    return held(cylinder(0.022, 1.7, p.WOOD, 5).moved(y=-0.55) + head)


def held(thing):
    """Puts a thing that points up from its grip at the origin into the right hand."""
    return thing.turned(x=80).moved(*_GRIP).bound(R_HAND)


def shield(cloth=p.AZURE, trim=p.GOLD):
    disc = cylinder(0.29, 0.03, trim, 10) + lathe([(0.25, 0.03), (0.08, 0.07)], cloth, 10)
    return (disc + lathe([(0.08, 0.07), (0.04, 0.11)], trim, 10)).turned(z=90).moved(-0.4, 0.88, 0).bound(L_FOREARM)


STAND = {L_ARM: (5, 15, -10), L_FOREARM: (-50, 15, 0), R_ARM: (5, 0, 10), R_FOREARM: (-40, 0, 0)}


def idle(t):
    breath = math.sin(2 * math.pi * t)
    pose = {ROOT: (0, 0, 0, 0, -0.008 * (1 + breath), 0), SPINE: (1.5 * breath, 0, 0), HEAD: (-1.5 * breath, 0, 0)}
    return {**STAND, **pose, R_ARM: (5, 0, 10 + 2 * breath), CAPE: (3 + 2 * breath, 0, 0)}


def walk(t):
    swing, lift = math.sin(2 * math.pi * t), math.cos(2 * math.pi * t)
    return {
        **STAND,
        ROOT: (0, 5 * swing, 0, 0, -0.045 * swing * swing, 0),
        SPINE: (5, -10 * swing, 0),
        HEAD: (-3, 5 * swing, 0),
        CAPE: (16 + 5 * math.cos(4 * math.pi * t), 0, 0),
        L_THIGH: (-30 * swing - 5, 0, 0),
        R_THIGH: (30 * swing - 5, 0, 0),
        L_CALF: (8 + 50 * max(0, lift), 0, 0),
        R_CALF: (8 + 50 * max(0, -lift), 0, 0),
        L_ARM: (5 + 15 * swing, 15, -10),
        R_ARM: (5 - 25 * swing, 0, 10),
    }


def gesture(*keys):
    """A movement from standing, through (t, pose) keys that need only name what differs, back to standing."""
    return keyed((0, STAND), *((t, {**STAND, **pose}) for t, pose in keys), (1, STAND))


_WIND_UP = {SPINE: (-8, 25, 0), R_ARM: (-140, 0, 20), R_FOREARM: (-50, 0, 0)}
_STRIKE = {
    ROOT: (0, 0, 0, 0, -0.07, 0.18),
    SPINE: (16, -25, 0),
    R_ARM: (-55, 0, 5),
    R_FOREARM: (-5, 0, 0),
    R_HAND: (55, 0, 0),
    L_THIGH: (-35, 0, 0),
    L_CALF: (30, 0, 0),
    R_THIGH: (25, 0, 0),
    CAPE: (20, 0, 0),
}
_SALUTE = {SPINE: (-6, 0, 0), HEAD: (-12, 0, 0), R_ARM: (-155, 0, 15), R_FOREARM: (-10, 0, 0), R_HAND: (75, 0, 0)}
_REEL = {ROOT: (-6, 0, 0, 0, -0.02, -0.1), SPINE: (-18, 0, 0), HEAD: (-12, 0, 0)}
_FALLEN = {ROOT: (-88, 0, 0, 0, -0.6, -0.5), L_ARM: (0, 0, -60), R_ARM: (0, 80, 50), HEAD: (0, 30, 0), CAPE: (-9, 0, 0)}

attack = gesture((0.35, _WIND_UP), (0.55, _STRIKE), (0.7, _STRIKE))
cheer = gesture((0.25, _SALUTE), (0.45, {**_SALUTE, ROOT: (0, 0, 0, 0, 0.14, 0)}), (0.7, _SALUTE))
look_around = gesture((0.3, {HEAD: (0, 40, 0), SPINE: (0, 10, 0)}), (0.7, {HEAD: (0, -40, 0), SPINE: (0, -10, 0)}))
flinch = gesture((0.3, _REEL))
fall = keyed((0, STAND), (0.3, {**STAND, **_REEL}), (0.8, _FALLEN), (1, _FALLEN))

IDLE = Clip("Idle", 2.4, idle)
WALK = Clip("Walk", 0.9, walk)


def model(mesh, clips=(IDLE, WALK), material=None):
    """The skinned model of a dressed figure; its mesh is named "Skin"."""
    result = gltf.Model().skeleton(skeleton()).node("Skin", mesh, material=material)
    for clip in clips:
        result.clip(clip)
    return result


def portraits(mesh, actions, yaws, cell, span, centre):
    """A dressed figure drawn for a sprite sheet, keyed "ACTION-PICTURE-FRAME" in order. `actions` maps a name to its
    movement and the moments of it that become frames; each moment is drawn turned by each of `yaws` in turn."""
    frames = {}
    for action, (movement, moments) in actions.items():
        poses = [skeleton().posed(mesh, movement(moment)) for moment in moments]
        for picture, yaw in enumerate(yaws, 1):
            for frame, pose in enumerate(poses, 1):
                frames[f"{action}-{picture}-{frame}"] = png.portrait(pose, cell, span, centre, yaw=yaw)
    return frames
