/*
 * Bakes the meshes of many renderers into one, with vertices in the root's space, or the world's
 * without a root. Both Combine functions only gather renderers; CombineRenderers sorts them,
 * passes over those that CanJoin refuses and appends the rest. Each one that joins is told which
 * sub-meshes of the shared mesh are its own, and its source mesh is left as it was.
 */
#include "engine/graphics/StaticBatching.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Draw.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine::StaticBatching {

namespace {

bool CanJoin(const MeshRenderer& renderer) {
    const auto& mesh = renderer.SharedMesh();
    const auto allowsMerging = [](const auto& material) {
        // A material without a living shader doesn't stand in the way; only a shader that forbids
        // merging does.
        const Shader* shader = Gpu::LivingShader(material.get());
        return !shader || shader->AllowsMerging();
    };
    return !renderer.IsPartOfStaticBatch() && mesh && mesh->IsDrawable() &&
           mesh->Data().topology == Topology::Triangles &&
           std::ranges::all_of(renderer.SharedMaterials(), allowsMerging);
}

void CombineRenderers(std::vector<Handle<MeshRenderer>> renderers, const Handle<Transform>& root) {
    const Matrix4 toRoot = root ? root->WorldToLocal() : Matrix4(1.0f);
    // Side by side by material, so that a material wholly in view is one run of indices.
    std::ranges::stable_sort(renderers, {}, [](const Handle<MeshRenderer>& renderer) {
        return renderer->SharedMaterial() ? renderer->SharedMaterial()->Serial() : 0;
    });

    const auto combined = Mesh::Create();
    combined->SetName("Static batch");
    MeshData& data = combined->Edit();
    for (const Handle<MeshRenderer>& renderer : renderers) {
        if (!CanJoin(*renderer)) continue;
        const Mesh& mesh = *renderer->SharedMesh();
        const Matrix4 matrix = toRoot * renderer->GetTransform().LocalToWorld();
        const Vector4& scaleOffset = renderer->LightmapScaleOffset();
        // Must come before the sub-meshes are appended, because their count so far is the index of
        // this renderer's first. After renderers with 3 sub-meshes in all, one with 2 gets index 3
        // and owns 3 and 4.
        renderer->JoinStaticBatch({combined, root, static_cast<int>(data.subMeshes.size()),
                                   mesh.LocalBounds().Transformed(matrix), scaleOffset, mesh.Version()});

        const uint32_t first = data.AppendVertices(mesh.Data(), matrix);
        // Scale 1 and offset 0 would leave the lightmap coordinates as they are.
        if (scaleOffset != Vector4(1, 1, 0, 0)) data.PlaceInLightmap(first, scaleOffset);
        // Sub-meshes stay separate and in their old order, so they still line up with the
        // renderer's materials. The last argument tells whether the baked matrix mirrors, which
        // turns the triangles' winding round.
        for (int i = 0; i < mesh.SubMeshCount(); ++i)
            data.subMeshes.push_back(
                data.AppendIndices(mesh.Data(), mesh.Data().SubMeshAt(i), first, Gpu::Mirrors(matrix)));
    }
}

}  // namespace

void Combine(SceneObject& root) {
    CombineRenderers(root.GetComponentsInChildren<MeshRenderer>(), &root.GetTransform());
}

// Takes only the renderer on each object itself, not those of its children. Null objects and
// objects without a MeshRenderer are left out here, as the sort in CombineRenderers reads through
// every handle.
void Combine(std::span<const Handle<SceneObject>> objects, const Handle<SceneObject>& root) {
    std::vector<Handle<MeshRenderer>> renderers;
    for (const Handle<SceneObject>& object : objects) {
        if (const auto renderer = object ? object->GetComponent<MeshRenderer>() : nullptr)
            renderers.push_back(renderer);
    }
    CombineRenderers(std::move(renderers), root ? &root->GetTransform() : nullptr);
}

}  // namespace Engine::StaticBatching
