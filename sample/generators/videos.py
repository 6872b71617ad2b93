"""The videos: the loop behind the login screen, the opening, and two short plot videos. They are layers of pictures
moved by keys, which the packer films."""

import random
from pathlib import Path

from generators import interface as art
from kit import palette as p

WIDTH, HEIGHT, RATE = 960, 540, 24


def cloud():
    white = p.css(p.shade(p.HAZE, 0.7))
    return art.svg(150, 40, art.box(0, 18, 150, 20, 10, white), art.box(26, 4, 84, 24, 12, white))


def flock():
    birds = ((12, 30), (40, 20), (68, 10), (50, 44), (92, 26))
    return art.svg(110, 56, *(art.line(f"M{x - 8} {y - 3} q5 -3 8 3 q3 -6 8 -3", p.NAVY, 1.8) for x, y in birds))


def wash(top, bottom):
    return art.svg(WIDTH, HEIGHT, art.gradient("wash", top, bottom), art.box(0, 0, WIDTH, HEIGHT, 0, "url(#wash)"))


def sparks():
    rng = random.Random(3)
    dots = (art.disc(rng.uniform(0, WIDTH), rng.uniform(0, 800), rng.uniform(1, 3), p.fade(p.GOLD, rng.uniform(0.3, 0.9)))
            for _ in range(110))
    return art.svg(WIDTH, 800, *dots)


def layer(picture, *keys, eased=False):
    return {"picture": f"./{picture}.svg", "eased": eased, "keys": [{"time": time, **pose} for time, pose in keys]}


def passing(picture, start, end, source, goal, scale=1):
    """A drift that comes out of nothing and goes back to it, so that a loop has no seam."""
    def at(share):
        return [a + (b - a) * share for a, b in zip(source, goal)]

    return layer(picture, *((start + (end - start) * share, {"at": at(share), "alpha": alpha, "scale": scale})
                            for share, alpha in ((0, 0), (0.25, 0.9), (0.75, 0.9), (1, 0))))


def video(seconds, *layers):
    return {"width": WIDTH, "height": HEIGHT, "frameRate": RATE, "seconds": seconds, "layers": list(layers)}


def login():
    rest = {"at": [420, 270], "scale": 0.8}
    return video(8, layer("land", (0, rest), (4, {"at": [408, 272], "scale": 0.82}), (8, rest), eased=True),
                 passing("cloud", 0, 8, (120, 150), (230, 150)), passing("cloud", 0, 8, (740, 40), (810, 40), 0.7),
                 passing("flock", 1, 7, (930, 170), (640, 120), 0.8))


def opening():
    return video(12,
                 layer("land", (0, {"at": [790, 290], "scale": 1}), (4, {"at": [420, 280]}),
                       (9, {"at": [-50, 260], "scale": 1.4}), eased=True),
                 passing("flock", 1, 6, (200, 170), (760, 110)),
                 layer("dusk", (4, {"alpha": 0}), (8, {"alpha": 0.45}), (9, {"alpha": 1})),
                 layer("sparks", (8, {"at": [480, 400], "alpha": 0}), (9, {"at": [480, 370], "alpha": 1}), (12, {"at": [480, 280]})),
                 layer("crest", (8.5, {"at": [480, 230], "alpha": 0, "scale": 0.8}), (10, {"alpha": 1, "scale": 1.2}), eased=True),
                 layer("night", (0, {"alpha": 1}), (0.8, {"alpha": 0}), (11.3, {"alpha": 0}), (12, {"alpha": 1})))


def first_charge():
    return video(3, layer("dusk"), layer("sparks", (0, {"at": [480, 400]}), (3, {"at": [480, 260]})),
                 layer("crest", (0, {"alpha": 0, "scale": 0.5}), (1.2, {"alpha": 1, "scale": 1.3}), eased=True))


def kelvo():
    return video(3, layer("land", (0, {"at": [-50, 260], "scale": 1.4}), (3, {"at": [420, 270], "scale": 0.8}), eased=True),
                 passing("flock", 0, 3, (760, 150), (420, 110)))


def generate(out):
    stills = {"land": art.landscape(), "crest": art.crest(), "cloud": cloud(), "flock": flock(), "sparks": sparks(),
              "dusk": wash(p.NAVY, p.mix(p.NAVY, p.CRIMSON, 0.45)), "night": wash(p.INK, p.INK)}
    for name, film in {"loginBgCg": login(), "cg": opening(), "firstcharge": first_charge(), "kelvo": kelvo()}.items():
        out.write(f"Video/{name}/video.json", film)
        for still in {Path(each["picture"]).stem for each in film["layers"]}:
            out.write(f"Video/{name}/{still}.svg", stills[still])
