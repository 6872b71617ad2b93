"""Writes models as binary glTF 2.0. That format is right-handed with linear colours; the conversion is made here."""

import json
import struct

from . import rig
from . import vectors as v
from .mesh import Mesh, normal_of, shaded

FLOAT, UNSIGNED_BYTE, UNSIGNED_INT = 5126, 5121, 5125
FORMATS = {FLOAT: "f", UNSIGNED_BYTE: "B", UNSIGNED_INT: "I"}
SHAPES = {1: "SCALAR", 2: "VEC2", 3: "VEC3", 4: "VEC4", 16: "MAT4"}


def _point(p):
    return (-p[0], p[1], p[2])


def _rotation(q):
    return (q[0], -q[1], -q[2], q[3])


def _linear(colour):
    return (*(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in colour[:3]), colour[3])


class Model:
    """Named nodes with meshes, at most one skeleton, and clips.

    A `material` is the content path of a material asset; without one the packer gives the default lit material.
    A mesh is `faceted` when its material's shader takes each face's normal and colour from the face's last corner
    (its keyword FACETED): then the faces round a corner share a vertex, and the shade of each corner goes to the
    shader apart, in the third set of texture coordinates. Otherwise every face has vertices of its own.
    """

    def __init__(self):
        self._document = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": []}]}
        self._buffer = bytearray()
        self._nodes = {}
        self._bones = []

    def node(self, name, mesh=None, parent=None, position=v.ZERO, euler=v.ZERO, scale=1.0, material=None,
             faceted=False):
        """Adds a node. `mesh` is one mesh, or a list of (mesh, material) pairs, which become its sub-meshes."""
        node = {"name": name, "translation": _point(position), "rotation": _rotation(v.euler(*euler))}
        node["scale"] = v.triple(scale)
        if mesh is not None:
            parts = [(mesh, material)] if isinstance(mesh, Mesh) else mesh
            primitives = [self._primitive(*part, faceted) for part in parts]
            node["mesh"] = self._add("meshes", {"name": name, "primitives": primitives})
            if any(part.triangles[0][0].bone for part, _ in parts):
                node["skin"] = 0
        self._nodes[name] = self._add("nodes", node)
        siblings = self._node(parent).setdefault("children", []) if parent else self._document["scenes"][0]["nodes"]
        siblings.append(self._nodes[name])
        return self

    def skeleton(self, skeleton):
        """Adds a node for each bone. Meshes added later may be `bound` to them."""
        self._bones = list(skeleton.parents)
        for name, parent in skeleton.parents.items():
            self.node(name, parent=parent, position=skeleton.offset(name))
        inverses = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, *_point(v.times(j, -1)), 1) for j in skeleton.joints.values()]
        joints = [self._nodes[name] for name in self._bones]
        self._add("skins", {"joints": joints, "inverseBindMatrices": self._accessor(inverses)})
        return self

    def clip(self, clip):
        frames = clip.frames()
        times = self._accessor([(time,) for time, _ in frames], limits=True)
        events = [dict(zip(("time", "function", "argument"), event)) for event in clip.events]
        animation = {"name": clip.name, "samplers": [], "channels": [], "extras": {"loop": clip.loop, "events": events}}

        def channel(name, path, values):
            target = {"node": self._nodes[name], "path": path}
            animation["channels"].append({"sampler": len(animation["samplers"]), "target": target})
            animation["samplers"].append({"input": times, "output": self._accessor(values)})

        for name in dict.fromkeys(name for _, pose in frames for name in pose):
            rest = self._node(name)
            turns, shifts = zip(*(rig.split(pose.get(name)) for _, pose in frames))
            channel(name, "rotation", [v.compose(rest["rotation"], _rotation(turn)) for turn in turns])
            if any(map(any, shifts)):
                channel(name, "translation", [v.add(rest["translation"], _point(shift)) for shift in shifts])
        self._add("animations", animation)
        return self

    def encode(self):
        """The bytes of a .glb file."""
        text = json.dumps({**self._document, "buffers": [{"byteLength": len(self._buffer)}]}).encode()
        text += b" " * (-len(text) % 4)
        chunks = struct.pack("<I4s", len(text), b"JSON") + text
        chunks += struct.pack("<I4s", len(self._buffer), b"BIN\0") + self._buffer
        return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks

    def _node(self, name):
        return self._document["nodes"][self._nodes[name]]

    def _add(self, table, entry):
        entries = self._document.setdefault(table, [])
        entries.append(entry)
        return len(entries) - 1

    def _accessor(self, rows, component=FLOAT, limits=False):
        numbers = [number for row in rows for number in row]
        data = struct.pack(f"<{len(numbers)}{FORMATS[component]}", *numbers)
        view = self._add("bufferViews", {"buffer": 0, "byteOffset": len(self._buffer), "byteLength": len(data)})
        self._buffer += data
        accessor = {"bufferView": view, "componentType": component, "count": len(rows), "type": SHAPES[len(rows[0])]}
        if limits:
            accessor.update(min=[min(axis) for axis in zip(*rows)], max=[max(axis) for axis in zip(*rows)])
        return self._add("accessors", accessor)

    def _primitive(self, mesh, material, faceted):
        vertices, normals, indices = (_shared_corners if faceted else _own_corners)(mesh.triangles)
        attributes = {
            "POSITION": self._accessor([_point(vertex.position) for vertex in vertices], limits=True),
            "NORMAL": self._accessor([_point(normal) for normal in normals]),
            "COLOR_0": self._accessor([_linear(vertex.colour if faceted else shaded(vertex)) for vertex in vertices]),
            "TEXCOORD_0": self._accessor([(vertex.uv[0], 1 - vertex.uv[1]) for vertex in vertices]),
        }
        if faceted and any(vertex.shade for vertex in vertices):
            attributes["TEXCOORD_2"] = self._accessor([(vertex.shade, 0) for vertex in vertices])
        if vertices[0].bone:
            joints = [(self._bones.index(vertex.bone), 0, 0, 0) for vertex in vertices]
            attributes["JOINTS_0"] = self._accessor(joints, UNSIGNED_BYTE)
            attributes["WEIGHTS_0"] = self._accessor([(1, 0, 0, 0)] * len(vertices))
        primitive = {"attributes": attributes, "indices": self._accessor(indices, UNSIGNED_INT)}
        if material:
            primitive["material"] = self._add("materials", {"extras": {"asset": material}})
        return primitive


def _own_corners(triangles):
    """Vertices, their normals and the indices, each face with vertices of its own (but for exact repeats)."""
    shared, indices = {}, []
    for triangle in triangles:
        normal = tuple(round(axis, 5) for axis in normal_of(triangle))
        # glTF is mirrored in x, which turns the winding over.
        indices += [(shared.setdefault((vertex, normal), len(shared)),) for vertex in reversed(triangle)]
    vertices, normals = zip(*shared)
    return vertices, normals, indices


def _shared_corners(triangles):
    """The same for a faceted shader, which takes a face's normal and colour from its last corner. Each face owns one
    vertex, which carries those and which it lists last; its other corners use any vertex at the same place with the
    same texture coordinates and shade. About one vertex a face, where faces of their own need three."""
    vertices, normals, owned, at, indices = [], [], [], {}, []

    def add(vertex, normal):
        at.setdefault(vertex._replace(colour=None), []).append(len(vertices))
        vertices.append(vertex)
        normals.append(normal)
        owned.append(False)
        return len(vertices) - 1

    for triangle in triangles:
        if len({vertex.colour for vertex in triangle}) > 1:
            raise ValueError("each face of a faceted mesh has one colour; its corners differ only in shade")
        normal = tuple(round(axis, 5) for axis in normal_of(triangle))
        corners = triangle[::-1]
        places = [vertex._replace(colour=None) for vertex in corners]
        # Rather a vertex that an earlier face made and nobody owns, then a place with no vertex yet.
        free = ((n, index) for n, place in enumerate(places) for index in at.get(place, ()) if not owned[index])
        last, own = next(free, (None, None))
        if own is None:
            last = next((n for n, place in enumerate(places) if place not in at), 0)
            own = add(corners[last], normal)
        vertices[own], normals[own], owned[own] = corners[last], normal, True
        # Turning the corners round keeps the winding.
        for step in (1, 2):
            n = (last + step) % 3
            indices.append((at[places[n]][0] if places[n] in at else add(corners[n], normal),))
        indices.append((own,))
    return vertices, normals, indices


def encode(mesh, material=None, faceted=False):
    """The .glb file of a model that is one mesh, named "Mesh"."""
    return Model().node("Mesh", mesh, material=material, faceted=faceted).encode()
