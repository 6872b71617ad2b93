"""The buildings of the player's town, at their size in the city. Their fronts face -x, where the camera is."""

from . import palette as p
from . import scenery
from .mesh import Mesh, beam, box, cone, cylinder, gable, join, lathe, polygon, sphere


def house(roof=p.TILE, width=2.2, depth=2.8, size=2.3, plain=False):
    return scenery.cottage(roof, width, depth, plain).scaled(size).turned(y=90)


def tower(size, height=4.0, roof=p.SLATE, plain=False):
    return scenery.tower(roof, height=height, plain=plain).scaled(size)


def wall(length, height=6.5, buried=False, plain=False):
    """Along z, with battlements, between towers: with `buried` false, without its ends, which lie inside them. A plain
    one has half as many merlons, twice as wide."""
    spacing = 5.2 if plain else 2.6
    count = max(1, round(length / spacing))
    tooth = box(2.3, 1.0, spacing / 2, p.STONE)
    teeth = join(tooth.moved(0, height, length * ((n + 0.5) / count - 0.5)) for n in range(count))
    course = box(2.5, 0.4, length, p.shade(p.STONE, -0.14)).moved(y=height - 1)
    stretch = (box(2.8, height, length, p.STONE, top=(0.75, 1)) + course + teeth).mottled(0.03).grounded(4, 0.25)
    if buried:
        return stretch

    def is_end(face):
        return any(all(abs(corner.position[2] - end) < 1e-6 for corner in face) for end in (-length / 2, length / 2))

    return Mesh(face for face in stretch.triangles if not is_end(face))


def arch(width, height, colour, plain=False, set_in=False):
    """A round-headed opening in a wall that faces -x; a plain one's head is pointed. One `set_in` the face of a wall
    at its origin leaves out what lies behind that face and the foot of its head, inside its own frame."""
    head = cylinder(width / 2, 0.4, colour, 4 if plain else 10).moved(y=-0.2).turned(z=90).moved(y=height - width / 2)
    frame = box(0.4, height - width / 2, width, colour)
    if not set_in:
        return frame + head
    whole = frame + head.unburied(frame, touching=True)
    return Mesh(face for face in whole.triangles if any(corner.position[0] < 1e-6 for corner in face))


def hanging(colour=p.AZURE, length=4.0):
    cloth = polygon([(0, 0, 0.9), (0, 0, -0.9), (0, 0.7 - length, -0.9), (0, -length, 0), (0, 0.7 - length, 0.9)], colour)
    return cloth.two_sided() + box(0.15, 0.7, 0.7, p.GOLD).turned(x=45).moved(y=-length / 2)


def gatehouse(plain=False):
    block = box(6, 10, 11, p.STONE).grounded(5, 0.25) + gable(7, 3, 11, p.SLATE).moved(y=10)
    front = arch(5.4, 7, p.shade(p.STONE, -0.2), set_in=True).moved(-3)
    front += arch(4.2, 6.3, p.TIMBER, set_in=True).moved(-3.15)
    towers = join(tower(2.7, plain=plain).moved(-1.5, 0, z) + hanging().moved(-4.3, 8.5, z) for z in (-7, 7))
    return block + front + towers


def keep(plain=False):
    """A plain one has pointed openings and towers without slits."""
    hall = box(15, 11, 24, p.shade(p.STONE, 0.25)).grounded(5, 0.25) + gable(16.5, 5, 25, p.SLATE).moved(y=11)
    donjon = box(10, 20, 10, p.shade(p.STONE, 0.35)) + box(11.4, 1.4, 11.4, p.STONE).moved(y=19)
    donjon += box(11, 6.5, 11, p.SLATE, top=0.05).moved(y=20.4) + scenery.banner(p.AZURE, 1.1).scaled(4).moved(y=26)
    donjon += arch(3.4, 5.4, p.TIMBER, plain, True).moved(-5)
    donjon += join(arch(1.1, 2.6, p.NAVY, plain, True).moved(-5, 15, z) for z in (-2.6, 0, 2.6))
    windows = join(arch(1.1, 2.6, p.NAVY, plain, True).moved(-7.5, y, z) for y in (2.5, 7) for z in (-7.3, 7.3))
    corners = join(tower(2.6, 5.2 + x / 8, plain=plain).moved(x, 0, z) for x in (-7, 7) for z in (-12, 12))
    return hall + donjon.grounded(5, 0.25).moved(-4) + hanging(p.AZURE, 6).moved(-9.1, 13.5, 0) + windows + corners


def chapel(plain=False):
    nave = box(8, 7, 14, p.PLASTER).grounded(3) + gable(9.4, 4.5, 15, p.SLATE).moved(y=7)
    nave += join(arch(1.2, 3.4, p.NAVY, plain, True).moved(-4, 2, z) for z in (-4.5, -1.5, 1.5))
    belfry = box(5, 15, 5, p.PLASTER).grounded(3) + arch(1.6, 3, p.NAVY, plain, True).moved(-2.5, 11)
    belfry += arch(2, 3.6, p.WOOD, plain, True).moved(-2.5)
    belfry += box(5.8, 8, 5.8, p.EMERALD, top=0.03).moved(y=15) + sphere(0.5, p.GOLD).moved(y=23.2)
    return nave + belfry.moved(-2, 0, 7)


def barracks(plain=False):
    return house(p.CRIMSON, 2.4, 5, 2.8, plain).turned(y=90) + tower(1.9, 5, p.CRIMSON, plain).moved(-2, 0, 8)


def market(plain=False):
    def stall(colour):
        return box(2.6, 1, 3, p.WOOD) + cylinder(0.12, 3, p.TIMBER, 4) + box(4, 1.4, 4.2, colour, top=0.1).moved(y=2.6)

    colours = (p.CRIMSON, p.GOLD, p.PLASTER, p.AZURE)
    stalls = join(stall(colour).moved(-7, 0, 4.8 * n - 7.2) for n, colour in enumerate(colours))
    return house(p.GOLD, 2.8, 4.4, 2.8, plain).turned(y=90) + stalls


def pennants(width):
    return join(scenery.banner(p.GOLD).scaled(4).moved(-width, 0, z) for z in (-width * 0.6, width * 0.6))


def farm():
    stacks = join(lathe([(1.1, 0), (1.0, 1.1), (0, 2.2)], p.THATCH, 7).moved(x, 0, z) for x, z in ((-2, 4), (0.6, 4.6)))
    return house(p.THATCH, 2.4, 3, 1.8) + stacks


def windmill():
    body = lathe([(3.2, 0), (2.1, 10)], p.PLASTER).grounded(4) + cone(2.9, 3, p.TILE).moved(y=10)
    return body + arch(1.4, 2.8, p.WOOD).moved(-2.9)


def sails():
    """About the x axis."""
    arm = beam((0, 0, 0), (0, 7.2, 0), 0.16, p.TIMBER) + box(0.1, 5.4, 1.7, p.PARCHMENT).moved(0, 1.7, 0.9)
    return join(arm.turned(x=90 * n) for n in range(4))


def bridge(span):
    deck = join(box(span / 7 + 0.1, 1, 6.4, p.STONE).moved(span * n / 7) for n in range(-3, 4))
    deck += join(box(span / 7 + 0.1, 1.9, 0.6, p.shade(p.STONE, 0.2)).moved(span * n / 7, 0, z) for n in range(-3, 4) for z in (-3.3, 3.3))
    piers = join(box(2, 4.4, 8, p.shade(p.STONE, -0.12)).moved(x, -4) for x in (-span / 6, span / 6))
    return deck.warped(lambda q: (q[0], q[1] + 0.9 - 1.8 * (2 * q[0] / span) ** 2, q[2])).mottled(0.03) + piers


def boat(sail):
    """Its bow points along +z."""
    hull = lathe([(0.9, -0.3), (1.5, 0.9)], p.WOOD, 6).turned(y=30).scaled(0.9, 1, 2.6) + box(1.6, 0.1, 3.6, p.SAND).moved(y=0.9)
    canvas = polygon([(0, 1.8, -3), (0, 7, 0), (-0.5, 1.8, 0.1)], p.PARCHMENT) + polygon([(0, 1.6, 0.5), (0, 6, 0.3), (0, 1.4, 3.4)], sail)
    return hull + cylinder(0.1, 7.3, p.TIMBER, 4) + canvas.two_sided()


TENT_RADIUS = 2.6


def tent():
    return lathe([(TENT_RADIUS, 0), (2.3, 1.9), (0, 4.4)], p.PARCHMENT, 7).grounded(1.5) + arch(1.2, 1.9, p.INK).moved(-2.3)
