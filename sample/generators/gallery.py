"""What the window of widgets has besides the interface's common pictures: a flickering torch and a model."""

from kit import gltf, scenery
from kit import palette as p
from kit import vectors as v
from kit.mesh import Mesh, normal_of, shaded

TOWARDS_SUN = v.unit((-0.7, 0.5, -0.5))


def torch(lean):
    def tongue(width, top, colour):
        path = f"M16 38 C{16 - width} 36 {16 - width} 22 {16 + lean} {top} C{16 + width} 22 {16 + width} 36 16 38"
        return f'<path d="{path}" fill="{p.css(colour)}"/>'

    pole = f'<rect x="13" y="34" width="6" height="30" rx="2" fill="{p.css(p.TIMBER)}"/>'
    flames = tongue(15, 2 + abs(lean), p.FLAME) + tongue(8, 16, p.SUNLIGHT)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="32" height="64">{pole}{flames}</svg>\n'


def sunlit(mesh):
    """With the light painted on, so that it looks the same over any scene."""

    def light(triangle):
        amount = 0.35 * v.dot(normal_of(triangle), TOWARDS_SUN) - 0.2
        return tuple(vertex._replace(colour=p.shade(shaded(vertex), amount), shade=0.0) for vertex in triangle)

    return Mesh(light(triangle) for triangle in mesh.triangles)


def generate(out):
    for frame, lean in enumerate((0, 4, 1, -4)):
        out.write(f"GUI/Gallery/flame{frame}.svg", torch(lean))

    keep = scenery.tower(roof=p.TILE) + scenery.cottage().scaled(0.8).turned(y=35).moved(-1.7, 0, 0.4)
    material = out.write("Prefabs/Gallery/Painted.mat", {"shader": "Engine/Unlit"})
    model = out.write("Prefabs/Gallery/KeepModel.glb", gltf.encode(sunlit(keep).turned(x=-12).scaled(30), material))
    out.write("Prefabs/Gallery/Keep.prefab", {"template": model})
