"""Which faces of a mesh show from a few directions, for pieces that a camera only ever sees from those.

A face that no such view shows still costs the renderer its corners and, where it faces the camera, the set-up of its
triangle, so a piece of scenery goes without it. Views are parallel: a piece is small beside its distance from the
camera, and the views are taken densely enough round the directions that matter for the rays between to show nothing
new.
"""

import math

from . import vectors as v
from .mesh import Mesh, normal_of


def frustum(pitch, field, aspect, margin=5.0, steps=9):
    """The directions toward the eye of a camera pitched down by `pitch` degrees with a vertical field of `field`
    degrees, over screens up to `aspect` wide, looking along +z: one for each point of a grid over its picture, which
    `margin` degrees widen on every side."""
    rows = math.tan(math.radians(field / 2 + margin))
    columns = math.tan(math.radians(math.degrees(math.atan(math.tan(math.radians(field / 2)) * aspect)) + margin))
    down, ahead = math.sin(math.radians(pitch)), math.cos(math.radians(pitch))
    forward, up = (0.0, -down, ahead), (0.0, ahead, down)
    views = []
    for i in range(steps):
        for j in range(steps):
            y, x = rows * (2 * i / (steps - 1) - 1), columns * (2 * j / (steps - 1) - 1)
            ray = (x, forward[1] + y * up[1], forward[2] + y * up[2])
            views.append(v.unit(v.times(ray, (-1, -1, -1))))
    return views


def toward_light(pitch, yaw):
    """The direction toward a directional light turned by these Euler angles, and its mirror image across x = 0, as
    glTF's axes mirror ours."""
    down, yaw = math.radians(pitch), math.radians(yaw)
    travel = (math.sin(yaw) * math.cos(down), -math.sin(down), math.cos(yaw) * math.cos(down))
    return [v.times(travel, (-1, -1, -1)), v.times(travel, (1, -1, -1))]


def seen(mesh, views, texels=256, within=0.004):
    """Only the faces that face one of `views` (directions toward the eye) and show there, at `texels` across the
    mesh's widest view. A face counts as showing where its depth lies within `within` of the nearest, a share of the
    mesh's size, so that faces that meet at an edge or cross one another keep both."""
    triangles = [tuple(vertex.position for vertex in face) for face in mesh.triangles]
    normals = [normal_of(face) for face in mesh.triangles]
    low, high = mesh.bounds()
    tolerance = within * v.length(v.sub(high, low))
    shown, facing, drawn = set(), set(), set()
    for toward in views:
        shown |= _shown(triangles, normals, toward, texels, tolerance, facing, drawn)
    # A face too thin to cover a texel's centre in any view may still show on a larger screen.
    return Mesh(face for n, face in enumerate(mesh.triangles) if n in shown or (n in facing and n not in drawn))


def _shown(triangles, normals, toward, texels, tolerance, facing, drawn):
    """The faces that show in one view; adds those that face it to `facing`, and those that cover a texel to `drawn`."""
    side = v.unit(v.cross((0.0, 1.0, 0.0), toward))
    up = v.cross(toward, side)
    flat = [[(v.dot(corner, side), v.dot(corner, up), v.dot(corner, toward)) for corner in face] for face in triangles]
    xs = [corner[0] for face in flat for corner in face]
    ys = [corner[1] for face in flat for corner in face]
    scale = texels / max(max(xs) - min(xs), max(ys) - min(ys), 1e-9)
    left, bottom = min(xs), min(ys)
    nearest = {}
    fragments = []
    for n, face in enumerate(flat):
        if v.dot(normals[n], toward) <= 1e-6:
            continue
        facing.add(n)
        corners = [((x - left) * scale, (y - bottom) * scale, z) for x, y, z in face]
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = corners
        area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
        if abs(area) < 1e-12:
            continue
        # The depth's plane, and the face's span of texel centres along each row.
        slope_x = ((bz - az) * (cy - ay) - (cz - az) * (by - ay)) / area
        slope_y = ((cz - az) * (bx - ax) - (bz - az) * (cx - ax)) / area
        edges = [(p, q) for p, q in ((corners[0], corners[1]), (corners[1], corners[2]), (corners[2], corners[0]))]
        for row in range(math.ceil(min(ay, by, cy) - 0.5), math.floor(max(ay, by, cy) - 0.5) + 1):
            y = row + 0.5
            crossings = [p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]) for p, q in edges
                         if min(p[1], q[1]) <= y <= max(p[1], q[1]) and p[1] != q[1]]
            if not crossings:
                continue
            for column in range(math.ceil(min(crossings) - 0.5), math.floor(max(crossings) - 0.5) + 1):
                depth = az + slope_x * (column + 0.5 - ax) + slope_y * (y - ay)
                key = (column, row)
                if depth > nearest.get(key, -math.inf):
                    nearest[key] = depth
                fragments.append((key, depth, n))
                drawn.add(n)
    return {n for key, depth, n in fragments if depth >= nearest[key] - tolerance}
