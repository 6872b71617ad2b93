#include "engine/graphics/SkinnedRenderer.h"

#include <utility>

#include "engine/graphics/Mesh.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

void Grow(std::optional<Bounds>& bounds, const Bounds& by) {
    if (bounds)
        bounds->Encapsulate(by);
    else
        bounds = by;
}

}  // namespace

bool SkinnedRenderer::IsSkinned() const {
    return m_mesh && m_mesh->IsDrawable() && !m_mesh->Data().skin.empty();
}

Matrix4 SkinnedRenderer::DrawMatrix() const {
    // Only a shift, so that it can always be undone; and a mirror if the figure is mirrored, so that faces stay right.
    const Matrix4 own = GetTransform().LocalToWorld();
    return Math::Compose(Vector3(own[3]), {}, {Math::Sign(glm::determinant(glm::mat3(own))), 1, 1});
}

void SkinnedRenderer::FollowMesh() {
    if (std::exchange(m_copiedVersion, m_mesh->Version()) == m_mesh->Version()) return;
    const MeshData& source = m_mesh->Data();
    m_posed = m_mesh->Clone();
    m_posed->RecalculateBounds();
    m_posed->Edit().skin = {};
    m_pose.assign(source.bindPoses.size(), Matrix4(1.0f));
    m_poseChanged = true;

    m_boneBounds.assign(source.bindPoses.size(), std::nullopt);
    for (size_t vertex = 0; vertex < source.positions.size(); ++vertex) {
        const auto& [bones, weights] = source.skin[vertex];
        for (size_t i = 0; i < bones.size(); ++i) {
            if (weights[i] > 0) Grow(m_boneBounds[bones[i]], {source.positions[vertex], {}});
        }
    }
}

void SkinnedRenderer::FollowBones() {
    FollowMesh();
    const std::vector<Matrix4>& bindPoses = m_mesh->Data().bindPoses;
    const Matrix4 toOwn = glm::inverse(DrawMatrix());
    for (size_t i = 0; i < m_pose.size(); ++i) {
        const bool hasBone = i < m_bones.size() && m_bones[i];
        const Matrix4 matrix =
            toOwn * (hasBone ? m_bones[i]->LocalToWorld() * bindPoses[i] : GetTransform().LocalToWorld());
        m_poseChanged |= std::exchange(m_pose[i], matrix) != matrix;
    }
}

void SkinnedRenderer::Skin() {
    const MeshData& source = m_mesh->Data();
    MeshData& posed = m_posed->Edit();
    for (size_t vertex = 0; vertex < source.positions.size(); ++vertex) {
        const auto& [bones, weights] = source.skin[vertex];
        Matrix4 matrix = m_pose[bones[0]] * weights[0];
        for (size_t i = 1; i < bones.size(); ++i) {
            if (weights[i] > 0) matrix += m_pose[bones[i]] * weights[i];
        }
        posed.positions[vertex] = Math::TransformPoint(matrix, source.positions[vertex]);
        // Shaders normalise these.
        if (!source.normals.empty()) posed.normals[vertex] = Math::TransformVector(matrix, source.normals[vertex]);
        if (!source.tangents.empty()) {
            const Vector4& tangent = source.tangents[vertex];
            posed.tangents[vertex] = {Math::TransformVector(matrix, Vector3(tangent)), tangent.w};
        }
    }
}

Bounds SkinnedRenderer::WorldBounds() {
    if (!IsSkinned()) return (m_mesh ? m_mesh->LocalBounds() : Bounds()).Transformed(GetTransform().LocalToWorld());
    FollowBones();
    std::optional<Bounds> bounds;
    for (size_t i = 0; i < m_pose.size(); ++i) {
        if (m_boneBounds[i]) Grow(bounds, m_boneBounds[i]->Transformed(m_pose[i]));
    }
    return bounds.value_or(Bounds()).Transformed(DrawMatrix());
}

Renderer::Geometry SkinnedRenderer::GeometryFor(const Camera&) {
    if (!IsSkinned()) return {m_mesh.get(), GetTransform().LocalToWorld()};
    FollowBones();
    if (std::exchange(m_poseChanged, false)) Skin();
    return {m_posed.get(), DrawMatrix()};
}

}  // namespace Engine
