"""Low-poly shapes with vertex colours and flat faces.

A mesh never changes: each operation returns a new one, and `+` joins two.

    tower = cylinder(1, 4, STONE) + cone(1.3, 2, SLATE).moved(y=4)

Solids stand on the origin (their base is at y = 0), except `sphere`, which is centred on it.
"""

import math
from typing import NamedTuple

from . import noise, palette
from . import vectors as v


class Vertex(NamedTuple):
    position: tuple
    colour: tuple
    uv: tuple = (0.0, 0.0)
    bone: str = None
    # How far the colour goes toward the ink of shadow, from 0 to 1. Kept apart so that the colour stays the face's.
    shade: float = 0.0


def shaded(vertex):
    """The colour of a vertex with its shade applied."""
    return palette.shade(vertex.colour, -vertex.shade) if vertex.shade else vertex.colour


def normal_of(triangle):
    a, b, c = (vertex.position for vertex in triangle)
    return v.unit(v.cross(v.sub(b, a), v.sub(c, a)))


class Mesh:
    """Triangles of three vertices each, clockwise as seen from outside."""

    def __init__(self, triangles=()):
        self.triangles = tuple(triangles)

    def __add__(self, other):
        return Mesh(self.triangles + other.triangles)

    def each(self, change):
        """With every vertex replaced by change(vertex)."""
        return Mesh(tuple(change(vertex) for vertex in triangle) for triangle in self.triangles)

    def warped(self, move):
        """With every position replaced by move(position)."""
        return self.each(lambda vertex: vertex._replace(position=move(vertex.position)))

    def moved(self, x=0.0, y=0.0, z=0.0):
        return self.warped(lambda p: v.add(p, (x, y, z)))

    def turned(self, x=0.0, y=0.0, z=0.0):
        rotation = v.euler(x, y, z)
        return self.warped(lambda p: v.rotate(rotation, p))

    def scaled(self, x, y=None, z=None):
        factors = (x, x, x) if y is None else (x, y, z)
        scaled = self.warped(lambda p: v.times(p, factors))
        return scaled.flipped() if math.prod(factors) < 0 else scaled

    def flipped(self):
        """Inside out."""
        return Mesh(triangle[::-1] for triangle in self.triangles)

    def two_sided(self):
        return self + self.flipped()

    def mirrored(self):
        """Together with its reflection across x = 0."""
        return self + self.scaled(-1, 1, 1)

    def around(self, count, start=0.0):
        """Repeated at equal steps about the y axis."""
        return join(self.turned(y=start + 360 * n / count) for n in range(count))

    def roughened(self, amount, seed=0):
        """With corners nudged at random. Corners that met still meet."""

        def nudge(p):
            keys = [round(coordinate * 1000) for coordinate in p]
            return tuple(p[axis] + (noise.scatter(seed, axis, *keys) * 2 - 1) * amount for axis in range(3))

        return self.warped(nudge)

    def seen_from_above(self, ground=None):
        """Without the faces that look straight down, which a camera above never sees: all of them, or only those
        lying at the height `ground`, where the land covers them."""

        def kept(triangle):
            if normal_of(triangle)[1] > -0.99:
                return True
            return ground is not None and any(abs(vertex.position[1] - ground) > 0.01 for vertex in triangle)

        return Mesh(filter(kept, self.triangles))

    def above_ground(self):
        """Without the faces that lie wholly at or below y = 0, which the land covers from every camera and light."""
        return Mesh(triangle for triangle in self.triangles if any(vertex.position[1] > 0.001 for vertex in triangle))

    def unburied(self, *solids, touching=False):
        """Without the faces that lie wholly inside one of `solids`, which no camera or light sees. Each solid is closed;
        a face counts as inside one only within the planes of all its faces, which is all of it where it is convex.
        With `touching`, a face on a solid's surface counts as inside too: for parts set into a body whose own faces
        are not among these."""
        walls = [[(normal_of(face), face[0].position) for face in solid.triangles] for solid in solids]
        limit = 1e-4 if touching else -1e-4

        def inside(point, planes):
            return all(v.dot(normal, v.sub(point, corner)) < limit for normal, corner in planes)

        def buried(triangle):
            return any(all(inside(vertex.position, planes) for vertex in triangle) for planes in walls)

        return Mesh(triangle for triangle in self.triangles if not buried(triangle))

    def open_topped(self):
        """Without the faces that look straight up: for a part whose top lies inside another, where no camera sees it
        but every one draws it."""
        return Mesh(triangle for triangle in self.triangles if normal_of(triangle)[1] < 0.99)

    def painted(self, colour):
        """In one colour, or with each face in colour(centre, normal)."""

        def paint(triangle):
            centre = tuple(sum(vertex.position[axis] for vertex in triangle) / 3 for axis in range(3))
            chosen = colour(centre, normal_of(triangle)) if callable(colour) else colour
            return tuple(vertex._replace(colour=chosen) for vertex in triangle)

        return Mesh(map(paint, self.triangles))

    def mottled(self, amount=0.06, seed=0):
        """With each face a little lighter or darker, which makes facets read in flat light."""

        def tint(index, triangle):
            change = (noise.scatter(seed, index) * 2 - 1) * amount
            return tuple(vertex._replace(colour=palette.shade(vertex.colour, change)) for vertex in triangle)

        return Mesh(tint(*entry) for entry in enumerate(self.triangles))

    def grounded(self, height=1.0, amount=0.3):
        """Darker towards y = 0, as where little of the sky reaches."""

        def darken(vertex):
            nearness = 1 - noise.smoothstep(0, height, vertex.position[1])
            return vertex._replace(shade=1 - (1 - vertex.shade) * (1 - amount * nearness))

        return self.each(darken)

    def mapped(self, uv):
        """With texture coordinates uv(position); (0, 0) is a picture's bottom-left corner."""
        return self.each(lambda vertex: vertex._replace(uv=uv(vertex.position)))

    def bound(self, bone):
        """Following the named bone of a skeleton."""
        return self.each(lambda vertex: vertex._replace(bone=bone))

    def bounds(self):
        axes = list(zip(*(vertex.position for triangle in self.triangles for vertex in triangle)))
        return tuple(map(min, axes)), tuple(map(max, axes))


def join(meshes):
    return Mesh(triangle for mesh in meshes for triangle in mesh.triangles)


def polygon(points, colour):
    """A convex face, its points clockwise as seen from the front."""
    corners = [Vertex(tuple(point), colour) for point in points]
    fan = ((corners[0], b, c) for b, c in zip(corners[1:], corners[2:]))
    return Mesh(triangle for triangle in fan if normal_of(triangle) != v.ZERO)


def plane(width, depth, colour):
    """A rectangle facing up, with a whole picture mapped on it."""
    x, z = width / 2, depth / 2
    face = polygon([(-x, 0, -z), (-x, 0, z), (x, 0, z), (x, 0, -z)], colour)
    return face.mapped(lambda p: (p[0] / width + 0.5, p[2] / depth + 0.5))


def loft(rings, colour):
    """A closed solid through rings of equally many points, listed from the bottom, each clockwise from above."""
    faces = [polygon(rings[0][::-1], colour), polygon(rings[-1], colour)]
    for lower, upper in zip(rings, rings[1:]):
        for i in range(len(lower)):
            faces.append(polygon([lower[i - 1], lower[i], upper[i], upper[i - 1]], colour))
    return join(faces)


def box(width, height, depth, colour, top=1.0):
    """A block. `top` scales its upper face, by one number or by (x, z)."""
    top_x, top_z = (top, top) if isinstance(top, (int, float)) else top

    def ring(x, y, z):
        return [(-x, y, -z), (-x, y, z), (x, y, z), (x, y, -z)]

    return loft([ring(width / 2, 0, depth / 2), ring(width / 2 * top_x, height, depth / 2 * top_z)], colour)


def gable(width, height, depth, colour):
    """A pitched roof whose ridge runs along z."""
    return box(width, height, depth, colour, top=(0, 1))


def lathe(profile, colour, sides=8):
    """The solid swept by (radius, y) points, listed from the bottom. A flat side faces +z."""
    angles = [2 * math.pi * (n + 0.5) / sides for n in range(sides)]
    return loft([[(r * math.sin(a), y, r * math.cos(a)) for a in angles] for r, y in profile], colour)


def cylinder(radius, height, colour, sides=8, top=1.0):
    return lathe([(radius, 0), (radius * top, height)], colour, sides)


def cone(radius, height, colour, sides=8):
    return cylinder(radius, height, colour, sides, top=0)


def beam(start, end, radius, colour, sides=4, top=1.0):
    """A rod between two points."""
    x, y, z = span = v.sub(end, start)
    pitch, yaw = math.degrees(math.atan2(math.hypot(x, z), y)), math.degrees(math.atan2(x, z))
    return cylinder(radius, v.length(span), colour, sides, top).turned(pitch, yaw).moved(*start)


def sphere(radius, colour, detail=0):
    """A ball of 20 faces, times four for each step of detail."""
    belt = [(2 * math.sin(n * math.pi / 5), (-1) ** n, 2 * math.cos(n * math.pi / 5)) for n in range(10)]
    faces = []
    for n in range(0, 10, 2):
        high, low, next_high, next_low = (v.unit(belt[(n + step) % 10]) for step in range(4))
        faces += [((0, 1, 0), high, next_high), (high, low, next_high)]
        faces += [(low, next_low, next_high), ((0, -1, 0), next_low, low)]
    for _ in range(detail):
        finer = []
        for a, b, c in faces:
            ab, bc, ca = (v.unit(v.add(p, q)) for p, q in ((a, b), (b, c), (c, a)))
            finer += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]
        faces = finer
    return join(polygon(face, colour) for face in faces).scaled(radius)


def terrain(width, depth, cells, height, colour):
    """Ground of cells x cells squares centred on the origin, at height(x, z), painted as by `Mesh.painted`."""

    def point(i, j):
        x, z = width * (i / cells - 0.5), depth * (j / cells - 0.5)
        return (x, height(x, z), z)

    def square(i, j):
        corners = [point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j)]
        first = (i + j) % 2  # Alternating diagonals leave no grain.
        return polygon(corners[first:] + corners[:first], palette.WHITE)

    ground = join(square(i, j) for j in range(cells) for i in range(cells))
    return ground.painted(colour).mapped(lambda p: (p[0] / width + 0.5, p[2] / depth + 0.5))
