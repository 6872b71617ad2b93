"""Repeatable noise, for ground, clouds and wear."""

import math


def scatter(*keys):
    """A number from 0 to 1 that depends only on the whole numbers given."""
    state = 0x9E3779B9
    for key in keys:
        state = (state ^ key) * 0x85EBCA6B & 0xFFFFFFFF
        state = (state ^ state >> 15) * 0xC2B2AE35 & 0xFFFFFFFF
        state ^= state >> 13
    return state / 2**32


def smoothstep(low, high, value):
    t = min(1.0, max(0.0, (value - low) / (high - low)))
    return t * t * (3 - 2 * t)


def smooth(x, y, seed=0, period=None):
    """Value noise from 0 to 1 with features one unit wide. With a period it tiles."""
    column, row = math.floor(x), math.floor(y)
    u, v = smoothstep(0, 1, x - column), smoothstep(0, 1, y - row)

    def corner(i, j):
        return scatter(seed, i % period, j % period) if period else scatter(seed, i, j)

    near = corner(column, row) * (1 - u) + corner(column + 1, row) * u
    far = corner(column, row + 1) * (1 - u) + corner(column + 1, row + 1) * u
    return near * (1 - v) + far * v


def fractal(x, y, seed=0, octaves=3, period=None):
    """Layers of `smooth`, each twice as fine and half as strong."""
    layers = (smooth(x * 2**n, y * 2**n, seed + n, period and period * 2**n) / 2**n for n in range(octaves))
    return sum(layers) / (2 - 2 ** (1 - octaves))
