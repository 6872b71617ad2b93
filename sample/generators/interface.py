"""The pictures of the interface: frames, buttons and icons for its packages, and the landscape behind the login."""

import math
import random

from kit import palette as p

BUILT_IN = "Assets/Resources/"
css = p.css


def svg(width, height, *shapes):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{"".join(shapes)}</svg>\n'


def gradient(name, *colours):
    last = len(colours) - 1
    stops = "".join(f'<stop offset="{i / last:.3f}" stop-color="{css(c)}"/>' for i, c in enumerate(colours))
    return f'<linearGradient id="{name}" x2="0" y2="1">{stops}</linearGradient>'


def box(x, y, width, height, radius, fill, more=""):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}" fill="{fill}" {more}/>'


def disc(x, y, radius, colour):
    return f'<circle cx="{x}" cy="{y}" r="{radius}" fill="{css(colour)}" opacity="{colour[3]}"/>'


def shape(points, colour):
    corners = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{corners}" fill="{css(colour)}" stroke="{css(colour)}" stroke-width="0.7"/>'


def line(path, colour, width):
    style = f'stroke="{css(colour)}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'
    return f'<path d="{path}" fill="none" {style}/>'


def rim(colour, width=2):
    return f'stroke="{css(colour)}" stroke-width="{width}"'


def button(colour):
    return svg(64, 64, gradient("face", p.shade(colour, 0.3), colour, p.shade(colour, -0.15)),
               box(1, 5, 62, 58, 12, css(p.shade(colour, -0.55))),
               box(1, 1, 62, 57, 12, "url(#face)", rim(p.shade(colour, -0.45))))


def panel():
    # Opaque: a box asked over another, as a question over the settings, must not show the words under it.
    return svg(96, 96, gradient("face", p.shade(p.NAVY, 0.08), p.shade(p.NAVY, -0.35)),
               box(2, 2, 92, 92, 14, "url(#face)", rim(p.shade(p.GOLD, -0.2), 2.5)),
               box(7, 7, 82, 82, 10, "none", rim(p.GOLD, 1) + ' stroke-opacity="0.25"'))


def well():
    return svg(40, 40, box(1, 1, 38, 38, 9, css(p.INK), rim(p.SLATE, 1.5) + ' fill-opacity="0.85"'))


def bar():
    return svg(24, 16, gradient("face", p.shade(p.GOLD, 0.45), p.GOLD, p.AUTUMN), box(0, 0, 24, 16, 7, "url(#face)"))


def crest():
    shield = "M80 6 L148 24 V88 C148 132 116 160 80 176 C44 160 12 132 12 88 V24 Z"
    keep = [(50, 128), (56, 74), (46, 66), (46, 44), (59, 44), (59, 54), (73, 54), (73, 44), (87, 44), (87, 54),
            (101, 54), (101, 44), (114, 44), (114, 66), (104, 74), (110, 128)]
    return svg(160, 182, gradient("field", p.AZURE, p.NAVY), f'<path d="{shield}" fill="url(#field)" {rim(p.GOLD, 7)}/>',
               shape(keep, p.PARCHMENT), f'<path d="M69 129 V106 a11 11 0 0 1 22 0 V129 Z" fill="{css(p.NAVY)}"/>')


def spinner():
    dots = (disc(32 + 24 * math.sin(i * math.pi / 5), 32 - 24 * math.cos(i * math.pi / 5), 2 + i * 0.4,
                 p.fade(p.GOLD, 0.15 + i * 0.09)) for i in range(10))
    return svg(64, 64, *dots)


def gear():
    teeth = [(20 + r * math.sin(a * math.pi / 16), 20 + r * math.cos(a * math.pi / 16))
             for a, r in zip(range(32), [17, 17, 12.5, 12.5] * 8)]
    return svg(40, 40, shape(teeth, p.PARCHMENT), disc(20, 20, 6, p.NAVY))


def ridge(rng, base, height, step, colour, snow=False):
    """A range of faceted peaks, lit from the right."""
    shapes, x = [box(0, base - 1, 1600, 700, 0, css(colour))], -step
    while x < 1600 + step:
        rise, reach = height * rng.uniform(0.45, 1), step * rng.uniform(0.9, 1.4)
        top, foot = (x, base - rise), (x + reach * rng.uniform(-0.2, 0.3), base)
        shapes += [shape([(x - reach, base), top, foot], p.shade(colour, -0.12)),
                   shape([foot, top, (x + reach, base)], p.shade(colour, 0.12))]
        if snow and rise > height * 0.7:
            left, right = ((x + side * reach * 0.24, base - rise * 0.76) for side in (-1, 1))
            notch = (x + (foot[0] - x) * 0.32, base - rise * 0.68)
            shapes += [shape([left, top, notch], p.mix(p.SNOW, colour, 0.35)), shape([notch, top, right], p.SNOW)]
        x += step * rng.uniform(0.7, 1.1)
    return shapes


def hill(rng, level, colour):
    """Rolling ground in facets. `level(x)` is its skyline."""
    rows = [[(x + (rng.uniform(-28, 28) if row else 0), level(x) + row * 62 + (rng.uniform(-14, 14) if row else 0))
             for x in range(-80, 1760, 80)] for row in range(6)]
    return [shape(corners, p.shade(colour, rng.uniform(-0.06, 0.06) - 0.025 * row))
            for row, (upper, lower) in enumerate(zip(rows, rows[1:]))
            for a, b, c, d in zip(upper, upper[1:], lower, lower[1:]) for corners in ((a, b, c), (b, d, c))]


def pine(x, y, size, colour):
    tiers = ((y - size * (0.1 + 0.25 * i), size * (0.3 - 0.07 * i), size * 0.45) for i in range(3))
    return [box(x - size * 0.03, y - size * 0.15, size * 0.06, size * 0.18, 0, css(p.TIMBER))] + [
        shape([(x, foot - rise), (x + side * half, foot), (x, foot)], p.shade(colour, 0.13 * side))
        for foot, half, rise in tiers for side in (-1, 1)]


def tower(x, y, width, height, roof):
    half, top = width / 2, y - height
    tip = top - width * 1.15
    return [box(x - half, top, half, height, 0, css(p.shade(p.STONE, -0.22))),
            box(x, top, half, height, 0, css(p.shade(p.STONE, 0.35))),
            box(x - 3, top + 14, 6, 13, 3, css(p.NAVY)), line(f"M{x} {tip} v-20", p.TIMBER, 2),
            shape([(x, tip - 20), (x + 22, tip - 15), (x, tip - 9)], p.CRIMSON),
            *(shape([(x, tip), (x + side * (half + 6), top), (x, top)], p.shade(roof, 0.18 * side)) for side in (-1, 1))]


def castle(x, y):
    wall = css(p.shade(p.STONE, 0.1))
    return [*tower(x - 42, y, 40, 128, p.TILE), *tower(x + 46, y, 36, 112, p.TILE), *tower(x, y, 56, 164, p.SLATE),
            box(x - 112, y - 54, 224, 62, 0, wall), *(box(x - 100 + 18 * i, y - 63, 11, 10, 0, wall) for i in range(12)),
            *tower(x - 112, y + 10, 36, 92, p.SLATE), *tower(x + 112, y + 10, 36, 92, p.SLATE),
            f'<path d="M{x - 16} {y + 8} v-26 a16 16 0 0 1 32 0 v26 Z" fill="{css(p.TIMBER)}"/>']


def landscape():
    rng = random.Random(7)
    knoll = lambda x: 490 - 78 * math.exp(-(((x - 1190) / 260) ** 2)) + 14 * math.sin(x / 130)
    meadow = lambda x: 585 - 46 * math.exp(-(((x - 230) / 300) ** 2)) + 12 * math.sin(x / 170)
    shapes = [gradient("sky", p.shade(p.AZURE, -0.1), p.SKY, p.HAZE, p.shade(p.FLAME, 0.6)), box(0, 0, 1600, 440, 0, "url(#sky)"),
              *(disc(1400, 210, radius, p.fade(p.SUNLIGHT, alpha)) for radius, alpha in ((150, 0.12), (95, 0.2), (52, 1)))]
    for x, y, width in ((210, 120, 230), (470, 205, 150), (1130, 84, 190), (1490, 290, 160)):
        shapes += [box(x - width / 2 + dx, y - dy, width - 2.4 * dx, 30, 15, css(p.shade(p.HAZE, 0.6)))
                   for dx, dy in ((0, 0), (34, 18))]
    shapes += ridge(rng, 430, 210, 190, p.mix(p.SLATE, p.HAZE, 0.55), snow=True)
    shapes += ridge(rng, 475, 120, 150, p.mix(p.PINE, p.HAZE, 0.42))
    shapes += hill(rng, knoll, p.MEADOW) + castle(1190, 414)
    for x in sorted((rng.choice((rng.uniform(0, 960), rng.uniform(1370, 1600))) for _ in range(46)), key=knoll):
        shapes += pine(x, knoll(x) + rng.uniform(6, 34), rng.uniform(30, 52), p.mix(p.PINE, p.HAZE, 0.12))
    shapes += hill(rng, meadow, p.GRASS)
    for x, y, size in ((330, 590, 110), (150, 600, 170), (1400, 650, 130), (245, 655, 210), (60, 690, 280), (1500, 690, 220)):
        shapes += pine(x, y, size, p.shade(p.PINE, -0.15))
    return svg(1600, 680, *shapes)


def generate(out):
    frames = {
        "gold": button(p.GOLD), "blue": button(p.SLATE), "panel": panel(), "well": well(), "bar": bar(),
        "crest": crest(), "logo_icon": crest(), "spinner": spinner(), "gear": gear(),
        "cross": svg(28, 28, line("M5 5 L23 23 M23 5 L5 23", p.PARCHMENT, 4)),
        "tick": svg(28, 28, line("M5 15 L12 22 L24 7", p.GOLD, 4.5)),
        "chevron": svg(24, 16, line("M4 4 L12 12 L20 4", p.GOLD, 3.5)),
    }
    packages = {
        BUILT_IN + "GUI/CoreUI": ("gold", "blue", "panel", "well", "bar", "crest", "spinner", "cross", "tick", "chevron",
                                  "logo_icon"),
        "GUI/Hud": ("gold", "blue", "panel", "well", "crest", "gear", "cross", "tick"),
        "GUI/Gallery": ("gold", "blue", "panel", "well", "bar", "crest", "gear", "cross", "tick", "chevron"),
        "GUI/Loading": ("well", "bar", "crest"),
        "GUI/Transition": ("crest", "spinner"),
    }
    for folder, names in packages.items():
        for name in names:
            out.write(f"{folder}/{name}.svg", frames[name])
    out.write(BUILT_IN + "loginBg/landscape.svg", landscape())
    out.write("Art/Loading/landscape.svg", landscape())
