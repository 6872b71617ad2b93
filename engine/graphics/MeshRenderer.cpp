/*
 * Draws and bounds a mesh either at the object's own transform or as a run of sub-meshes in a
 * combined static mesh, decided anew on each call.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/Mesh.h"
#include "engine/scene/Transform.h"

namespace Engine {

void MeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh != m_mesh) m_staticPart.reset();
    m_mesh = std::move(mesh);
}

const std::shared_ptr<Mesh>& MeshRenderer::OwnMesh() {
    // The weak pointer marks the mesh that was cloned or created here. A mesh set from outside
    // fails the match and is cloned before use.
    if (!m_mesh || m_mesh != m_ownMesh.lock()) {
        SetSharedMesh(m_mesh ? m_mesh->Clone() : Mesh::Create());
        m_ownMesh = m_mesh;
    }
    return m_mesh;
}

bool MeshRenderer::IsPartOfStaticBatch() const {
    return m_staticPart && m_mesh && m_staticPart->meshVersion == m_mesh->Version() &&
           m_staticPart->lightmapScaleOffset == LightmapScaleOffset();
}

Matrix4 MeshRenderer::StaticMatrix() const {
    // Reads m_staticPart unchecked, so callers must have tested IsPartOfStaticBatch.
    return m_staticPart->root ? m_staticPart->root->LocalToWorld() : Matrix4(1.0f);
}

Bounds MeshRenderer::WorldBounds() {
    if (IsPartOfStaticBatch()) return m_staticPart->bounds.Transformed(StaticMatrix());
    return (m_mesh ? m_mesh->LocalBounds() : Bounds()).Transformed(GetTransform().LocalToWorld());
}

Renderer::Geometry MeshRenderer::GeometryFor(const Camera&) {
    if (!IsPartOfStaticBatch()) return {m_mesh.get(), GetTransform().LocalToWorld()};
    return {m_staticPart->combined.get(), StaticMatrix(), m_staticPart->firstSubMesh, m_mesh->SubMeshCount(), true};
}

}  // namespace Engine
