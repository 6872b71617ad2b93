"""Vectors are (x, y, z) and rotations are quaternions (x, y, z, w), both plain tuples."""

import math

ZERO = (0.0, 0.0, 0.0)
ONE = (1.0, 1.0, 1.0)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def times(v, factor):
    """Scaled by one number, or by one for each axis."""
    x, y, z = triple(factor)
    return (v[0] * x, v[1] * y, v[2] * z)


def triple(value):
    return (value,) * 3 if isinstance(value, (int, float)) else tuple(value)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(v):
    return math.sqrt(dot(v, v))


def unit(v):
    size = length(v)
    return times(v, 1 / size) if size else ZERO


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def compose(p, q):
    """The rotation q followed by p."""
    return (*add(add(times(q, p[3]), times(p, q[3])), cross(p, q)), p[3] * q[3] - dot(p, q))


def euler(x=0.0, y=0.0, z=0.0):
    """The rotation about z, then x, then y, as the engine reads Euler angles."""
    (sx, cx), (sy, cy), (sz, cz) = ((math.sin(math.radians(a) / 2), math.cos(math.radians(a) / 2)) for a in (x, y, z))
    return compose(compose((0, sy, 0, cy), (sx, 0, 0, cx)), (0, 0, sz, cz))


def rotate(q, v):
    twice = times(cross(q, v), 2)
    return add(add(v, times(twice, q[3])), cross(q, twice))
