"""Pictures made pixel by pixel or from a mesh, written as PNG. For drawn shapes write SVG: the packer renders it."""

import math
import struct
import zlib

from . import palette
from . import vectors as v
from .mesh import normal_of, shaded


class Picture:
    """Colours with straight alpha; the first row is the top one."""

    def __init__(self, width, height, colour=palette.CLEAR):
        self.width, self.height = width, height
        self.pixels = [colour] * (width * height)

    def paste(self, other, left, top):
        for row in range(other.height):
            start = (top + row) * self.width + left
            self.pixels[start : start + other.width] = other.pixels[row * other.width : (row + 1) * other.width]

    def halved(self):
        """At half the size. Colours are weighted by alpha, so that edges take no dark fringe."""
        half = Picture(self.width // 2, self.height // 2)
        for index in range(len(half.pixels)):
            first = 2 * (index // half.width * self.width + index % half.width)
            block = self.pixels[first : first + 2] + self.pixels[first + self.width : first + self.width + 2]
            cover = sum(pixel[3] for pixel in block)
            if cover:
                half.pixels[index] = (*(sum(p[c] * p[3] for p in block) / cover for c in range(3)), cover / 4)
        return half

    def encode(self):
        """The bytes of a .png file."""
        data = bytes(min(255, max(0, round(channel * 255))) for pixel in self.pixels for channel in pixel)
        stride = self.width * 4
        rows = b"".join(b"\0" + data[start : start + stride] for start in range(0, len(data), stride))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        return b"\x89PNG\r\n\x1a\n" + header + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def sheet(pictures, cell, columns):
    """Pictures `cell` pixels square, laid out row by row from the top left, `columns` to a row."""
    result = Picture(cell * columns, cell * -(-len(pictures) // columns))
    for index, picture in enumerate(pictures):
        result.paste(picture, index % columns * cell, index // columns * cell)
    return result


def paint(width, height, colour):
    """The picture of colour(u, v), where (0, 0) is the bottom-left corner and (1, 1) the top-right."""
    picture = Picture(width, height)
    picture.pixels = [colour((x + 0.5) / width, 1 - (y + 0.5) / height) for y in range(height) for x in range(width)]
    return picture


def portrait(mesh, size, span, centre=v.ZERO, pitch=30.0, yaw=0.0):
    """A lit, smooth-edged square picture of a mesh, for sprites and icons.

    The camera looks along +z, pitched down, at `centre` and takes in `span` units; the mesh is first turned by `yaw`.
    """
    side = size * 2
    picture, depths = Picture(side, side), [math.inf] * (side * side)
    towards_light = v.unit((-0.5, 0.7, -0.6))
    for triangle in mesh.moved(*v.times(centre, -1)).turned(y=yaw).turned(x=-pitch).triangles:
        normal = normal_of(triangle)
        if normal[2] < 0:
            light = v.dot(normal, towards_light)
            colour = palette.shade(shaded(triangle[0]), (light - 0.6) * (0.4 if light > 0.6 else 0.5))
            corners = [((0.5 + x / span) * side, (0.5 - y / span) * side, z) for (x, y, z), *_ in triangle]
            _fill(picture, depths, corners, colour)
    return picture.halved()


def _fill(picture, depths, corners, colour):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = corners
    area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
    if not area:
        return
    columns = range(max(0, int(min(ax, bx, cx))), min(picture.width, int(max(ax, bx, cx)) + 1))
    for row in range(max(0, int(min(ay, by, cy))), min(picture.height, int(max(ay, by, cy)) + 1)):
        y = row + 0.5 - ay
        for column in columns:
            x = column + 0.5 - ax
            b, c = (x * (cy - ay) - y * (cx - ax)) / area, (y * (bx - ax) - x * (by - ay)) / area
            if b >= 0 and c >= 0 and b + c <= 1:
                index, depth = row * picture.width + column, az + b * (bz - az) + c * (cz - az)
                if depth < depths[index]:
                    depths[index], picture.pixels[index] = depth, colour
