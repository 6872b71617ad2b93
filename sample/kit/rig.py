"""Skeletons and the clips that move them."""

from . import vectors as v

FRAMES_PER_SECOND = 15


class Skeleton:
    """Named bones, unrotated at rest. Add parents before their children."""

    def __init__(self):
        self.parents = {}
        self.joints = {}

    def bone(self, name, parent, joint):
        """Adds a bone that turns about `joint`, a point in the model's space."""
        self.parents[name] = parent
        self.joints[name] = tuple(joint)
        return self

    def offset(self, name):
        """Where the bone rests in its parent's space."""
        return v.sub(self.joints[name], self.joints.get(self.parents[name], v.ZERO))

    def posed(self, mesh, pose):
        """The mesh as it stands in a pose, for drawing into a picture."""
        placed = {None: (v.ZERO, v.euler())}
        for name, parent in self.parents.items():
            origin, rotation = placed[parent]
            turn, shift = split(pose.get(name))
            position = v.add(origin, v.rotate(rotation, v.add(self.offset(name), shift)))
            placed[name] = (position, v.compose(rotation, turn))

        def follow(vertex):
            origin, rotation = placed[vertex.bone]
            arm = v.sub(vertex.position, self.joints.get(vertex.bone, v.ZERO))
            return vertex._replace(position=v.add(origin, v.rotate(rotation, arm)))

        return mesh.each(follow)


def split(entry):
    """A pose's entry for one bone, as (rotation, shift)."""
    numbers = tuple(entry or ())
    return v.euler(*numbers[:3]), numbers[3:] or v.ZERO


class Clip:
    """A movement, given as pose(t) for t from 0 to 1.

    A pose maps names of bones (or of any nodes) to Euler angles (x, y, z), or to those followed by a shift from the
    resting place (x, y, z, dx, dy, dz). Events are (seconds, function) or (seconds, function, argument).
    """

    def __init__(self, name, seconds, pose, loop=True, events=()):
        self.name, self.seconds, self.pose, self.loop, self.events = name, seconds, pose, loop, events

    def frames(self):
        count = max(1, round(self.seconds * FRAMES_PER_SECOND))
        return [(self.seconds * n / count, self.pose(n / count)) for n in range(count + 1)]


def keyed(*keys):
    """A pose function that eases through (t, pose) keys, the first at 0 and the last at 1."""

    def padded(entry):
        return (*(entry or ()), *(0,) * 6)[:6]

    def pose(t):
        (start, a), (end, b) = next(pair for pair in zip(keys, keys[1:]) if t <= pair[1][0])
        u = (t - start) / (end - start)
        return {bone: v.lerp(padded(a.get(bone)), padded(b.get(bone)), u * u * (3 - 2 * u)) for bone in {**a, **b}}

    return pose
