#pragma once

#include "client/world/WorldTool.h"

namespace Engine {
struct MeshData;
}

namespace GameFramework {

/// The part of a ground quad that a border colours: a strip along each outlined side, as deep as the border's glow
/// reaches, so that the rest of the cell is not drawn a second time for nothing. The quad's first four vertices are its
/// top, right, bottom and left corners, and its channels run evenly between them; the strip's vertices are mixed from
/// theirs, so the border looks as it did over the whole quad.
namespace BorderStrip {

/// Puts the strip in a second sub-mesh after the quad's own triangles, replacing any earlier one. `reach` is the
/// fraction of the quad's width that the border can colour from a side; at half or more, or for a mesh that is no
/// such quad, the quad stays as it is and a second material draws it whole.
void Add(Engine::MeshData& quad, WorldTool::Edge side, float reach);
/// Back to the bare quad.
void Remove(Engine::MeshData& quad);

}  // namespace BorderStrip

}  // namespace GameFramework
