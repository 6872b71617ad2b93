#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace Engine {
class Mesh;
}

namespace Engine::Gpu {

/// The triangles of a large sub-mesh in parts of neighbours, each with its box, so that a view can leave out the
/// parts that it cannot see. The driver shades and clips every triangle that it is sent, and a ground or a wood seen
/// from within reaches far beyond the view.
///
/// Parts are kept only for meshes that stay as they are from one frame to the next, and only while they are drawn.
/// A mesh whose bounds were set by hand, to make room for what its shader does to it, is never divided. Main thread.
namespace MeshParts {

/// Appends to `indices` the triangles of the parts of a sub-mesh that `frustum` (in the mesh's own space) takes in,
/// in the mesh's own order, and returns true; or appends nothing and returns false where the view takes in
/// (nearly) all of it or the sub-mesh is not divided.
bool GatherShown(const Mesh& mesh, int subMesh, const Frustum& frustum, std::vector<uint32_t>& indices);
/// False where a sub-mesh is too small ever to be divided, so that the view need not be put in its space.
bool MayDivide(const Mesh& mesh, int subMesh);

/// Forgets the parts of meshes that have not been drawn for a while. Once a frame.
void Age();

}  // namespace MeshParts

}  // namespace Engine::Gpu
