"""Trees, rocks and buildings that several scenes share. A seed picks one of a kind."""

from . import palette as p
from .mesh import Mesh, beam, box, cone, cylinder, gable, join, lathe, loft, polygon, sphere
from .noise import scatter


def pine(seed=0, colour=p.PINE, sides=7, trunk=True):
    """Three tiers on a trunk, which a camera that looks down on the tree from afar hardly sees."""
    tiers = (cone(1.0 - 0.24 * n, 1.3, p.shade(colour, 0.07 * n), sides).turned(y=25 * n).moved(y=0.5 + 0.65 * n) for n in range(3))
    # The trunk's top lies inside the lowest tier.
    stem = cylinder(0.16, 0.7, p.TIMBER, 5 if sides > 5 else 4).open_topped() if trunk else Mesh()
    tree = stem + join(tiers).roughened(0.05, seed).mottled(0.05, seed)
    return tree.scaled(0.85 + 0.35 * scatter(seed)).grounded(1.5)


def oak(seed=0, colour=p.LEAF, buried=True, crown=1):
    """With `buried` false, without the faces that lie inside the crown and the boughs, which nothing sees. `crown` is
    the crown's detail, as a sphere's: a tree seen small from far above keeps its look with a plainer one."""
    boughs = sphere(0.6, p.shade(colour, -0.08)).moved(0.6, 1.5, 0).around(3, 120 * scatter(seed))
    leaves = (boughs + sphere(0.85, colour, crown).moved(y=2.0)).roughened(0.09, seed).mottled(0.07, seed)
    # The trunk's top lies inside the crown.
    trunk = lathe([(0.28, 0), (0.16, 0.3), (0.13, 1.4)], p.TIMBER, 5).open_topped()
    tree = trunk + leaves
    if not buried:
        balls = len(boughs.triangles) // 3
        solids = [Mesh(leaves.triangles[n : n + balls]) for n in range(0, 3 * balls, balls)]
        tree = tree.unburied(*solids, Mesh(leaves.triangles[3 * balls :]))
    return tree.grounded(1.8)


def rock(seed=0, colour=p.ROCK):
    return sphere(0.5, colour).roughened(0.12, seed).scaled(1.2, 0.8, 1).moved(y=0.15).mottled(0.08, seed).grounded(0.4)


def banner(colour=p.AZURE, height=1.4):
    top = height - 0.06
    cloth = polygon([(0, top - 0.4, 0), (0, top, 0), (0.75, top - 0.22, 0.1)], colour).two_sided()
    return beam((0, 0, 0), (0, height, 0), 0.03, p.TIMBER) + sphere(0.06, p.GOLD).moved(y=height) + cloth


def cottage(roof=p.TILE, width=2.2, depth=2.8, plain=False, buried=False):
    """A half-timbered house whose door faces -z. A plain one keeps its walls, roof, door and chimney, without the
    plinth, the timbers and the windows, which the city's camera barely makes out. With `buried` false, without the
    faces that nothing sees: those inside the house, where the backs of the door and windows, the chimney's foot and
    the walls' top under the gable lie, and the ends of the roof's halves where they meet at the ridge."""
    x, z = width / 2, depth / 2
    body = box(width, 1.5, depth, p.PLASTER) + gable(width, 1.05, depth, p.PLASTER).moved(y=1.5)
    fixtures = Mesh() if plain else box(width + 0.1, 0.3, depth + 0.1, p.STONE)
    openings = box(0.55, 1.05, 0.16, p.WOOD).moved(z=-z)
    if not plain:
        posts = (box(0.14, 1.5, 0.14, p.TIMBER).moved(x - 0.04, 0, end) for end in (0.04 - z, z - 0.04))
        fixtures += join(posts).mirrored()
        fixtures += box(width + 0.06, 0.12, depth + 0.06, p.TIMBER).moved(y=1.42)
        openings += box(0.34, 0.34, 0.06, p.NAVY).moved(0, 1.7, -z)
        openings += join(box(0.06, 0.45, 0.4, p.NAVY).moved(x, 0.7, at) for at in (-z / 2, z / 2)).mirrored()
    slope = box(x + 0.3, 0.14, depth + 0.4, roof).moved(x=x / 2 + 0.15)
    roofing = slope.warped(lambda q: (q[0], q[1] + 2.55 - q[0] * 1.05 / x, q[2])).mirrored()
    chimney = box(0.36, 1.1, 0.36, p.STONE).moved(x / 2, 1.8, z / 2)
    fixtures += openings + chimney
    if not buried:
        def ring(half, y):
            return [(-half, y, -z), (-half, y, z), (half, y, z), (half, y, -z)]

        house = loft([ring(x, 0), ring(x, 1.5), ring(0, 2.55)], p.PLASTER)
        body = Mesh(face for face in body.triangles if any(abs(corner.position[1] - 1.5) > 1e-6 for corner in face))
        roofing = Mesh(face for face in roofing.triangles if any(abs(corner.position[0]) > 1e-6 for corner in face))
        fixtures = fixtures.unburied(house, touching=True)
    return (body + fixtures + roofing).grounded(0.9, 0.22)


def tower(roof=p.SLATE, flag=p.AZURE, height=4.0, plain=False, buried=False):
    """A plain one has no arrow slits. With `buried` false, without the shaft's top, which lies under the roof."""
    shaft = lathe([(1.15, 0), (1.0, 0.6), (0.92, height - 0.7), (1.2, height - 0.4), (1.2, height)], p.STONE).mottled(0.04)
    if not buried:
        shaft = Mesh(face for face in shaft.triangles if any(abs(corner.position[1] - height) > 1e-6 for corner in face))
    slits = Mesh() if plain else box(0.16, 0.55, 0.1, p.NAVY).moved(0, height * 0.55, 0.85).around(4)
    cap = lathe([(1.45, height), (0.65, height + 0.9), (0, height + 2.2)], roof)
    return (shaft + slits + cap + banner(flag, 1.0).moved(y=height + 2.0)).grounded(1.6, 0.25)
