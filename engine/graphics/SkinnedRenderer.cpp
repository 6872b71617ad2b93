/*
 * Bends a mesh on the CPU and hands the result on as an ordinary mesh with a matrix. FollowBones
 * first lets FollowMesh rebuild the copy and the boxes when the source's version changes, then
 * works out one matrix per bind pose. The bounds methods move boxes kept in the bind pose by those
 * matrices and leave the vertices alone. GeometryFor runs Skin only if a matrix has changed since
 * the last skinning.
 */
#include "engine/graphics/SkinnedRenderer.h"

#include <algorithm>
#include <utility>

#include "engine/graphics/Mesh.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// An empty optional means that nothing has been added yet. The first box is taken whole, since
// growing a default one would pull the origin in.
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
    // A figure at (5, 0, 0), turned and scaled by 2, gives just the shift (5, 0, 0); the turn and
    // scale reach the vertices through the pose.
    return Math::Compose(Vector3(own[3]), {}, {Math::Sign(glm::determinant(glm::mat3(own))), 1, 1});
}

void SkinnedRenderer::FollowMesh() {
    // The exchange stores the current version and yields the old one, so the rebuild below runs
    // once for each change.
    if (std::exchange(m_copiedVersion, m_mesh->Version()) == m_mesh->Version()) return;
    const MeshData& source = m_mesh->Data();
    m_posed = m_mesh->Clone();
    m_posed->RecalculateBounds();
    m_posed->Edit().skin = {};
    // Placeholders, which FollowBones replaces straight after this returns.
    m_pose.assign(source.bindPoses.size(), Matrix4(1.0f));
    m_poseChanged = true;

    // These boxes are in the bind pose. A bone that moves no vertex keeps an empty one.
    m_boneBounds.assign(source.bindPoses.size(), std::nullopt);
    for (size_t vertex = 0; vertex < source.positions.size(); ++vertex) {
        const auto& [bones, weights] = source.skin[vertex];
        for (size_t i = 0; i < bones.size(); ++i) {
            if (weights[i] > 0) Grow(m_boneBounds[bones[i]], {source.positions[vertex], {}});
        }
    }
    m_subMeshParts.assign(static_cast<size_t>(source.SubMeshCount()), {});
    for (size_t subMesh = 0; subMesh < m_subMeshParts.size(); ++subMesh)
        FindParts(source, source.SubMeshAt(static_cast<int>(subMesh)), m_subMeshParts[subMesh]);
}

// Joins bones into parts as a union-find: bonePart holds parent links, and the lower index becomes
// the root. A triangle moved by bones 4, 2 and 7 links 4 to 2 and then 7 to 2, so all three end in
// part 2.
void SkinnedRenderer::FindParts(const MeshData& source, SubMesh range, Parts& parts) {
    parts.boneBounds.assign(source.bindPoses.size(), std::nullopt);
    parts.bonePart.resize(source.bindPoses.size());
    for (size_t bone = 0; bone < parts.bonePart.size(); ++bone) parts.bonePart[bone] = bone;
    // Finds the root, shortening the chain as it climbs.
    const auto part = [&](size_t bone) {
        while (parts.bonePart[bone] != bone) bone = parts.bonePart[bone] = parts.bonePart[parts.bonePart[bone]];
        return bone;
    };
    // A range that reaches past the indices stops at their end.
    const size_t end = std::min<size_t>(source.indices.size(), size_t{range.firstIndex} + range.indexCount);
    std::optional<size_t> first;
    for (size_t at = range.firstIndex; at < end; ++at) {
        // A triangle spans its vertices, and a vertex that two bones move lies between their boxes: all the bones of
        // one triangle go into one part's box.
        if ((at - range.firstIndex) % 3 == 0) first.reset();
        const uint32_t vertex = source.indices[at];
        if (vertex >= source.skin.size()) continue;
        const auto& [bones, weights] = source.skin[vertex];
        for (size_t i = 0; i < bones.size(); ++i) {
            // An unused slot has weight 0 but still names a bone; counting it would join parts
            // that share no vertex.
            if (weights[i] <= 0 || bones[i] >= parts.bonePart.size()) continue;
            Grow(parts.boneBounds[bones[i]], {source.positions[vertex], {}});
            const size_t joined = part(bones[i]);
            if (first && joined != *first) parts.bonePart[std::max(joined, *first)] = std::min(joined, *first);
            first = part(first.value_or(joined));
        }
    }
    // Flattens the links, so that PartBounds can read a bone's part without climbing.
    for (size_t bone = 0; bone < parts.bonePart.size(); ++bone) parts.bonePart[bone] = part(bone);
}

// Each matrix takes a vertex from the bind pose to the world and then back into the space of
// DrawMatrix. With the renderer at (5, 0, 0), a bone at (5, 1, 0) and an identity bind pose, it is
// the shift (0, 1, 0). A shift of the whole figure cancels out, apart from rounding.
void SkinnedRenderer::FollowBones() {
    FollowMesh();
    const std::vector<Matrix4>& bindPoses = m_mesh->Data().bindPoses;
    const Matrix4 toOwn = glm::inverse(DrawMatrix());
    for (size_t i = 0; i < m_pose.size(); ++i) {
        const bool hasBone = i < m_bones.size() && m_bones[i];
        const Matrix4 matrix =
            toOwn * (hasBone ? m_bones[i]->LocalToWorld() * bindPoses[i] : GetTransform().LocalToWorld());
        // The flag is only ever set here, so a change first seen by a bounds call still reaches
        // the next GeometryFor.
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
        // Read from the source and not from the last pose, so errors don't build up from frame to
        // frame.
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
        // A vertex blended with weights that add up to 1 lies between the places where its bones
        // alone would put it, so the joint box holds it.
        if (m_boneBounds[i]) Grow(bounds, m_boneBounds[i]->Transformed(m_pose[i]));
    }
    return bounds.value_or(Bounds()).Transformed(DrawMatrix());
}

std::vector<Bounds> SkinnedRenderer::PartBounds(int subMesh) {
    if (!IsSkinned() || subMesh < 0 || subMesh >= m_mesh->Data().SubMeshCount()) return {WorldBounds()};
    FollowBones();
    const Parts& found = m_subMeshParts[static_cast<size_t>(subMesh)];
    std::vector<std::optional<Bounds>> parts(m_pose.size());
    for (size_t i = 0; i < m_pose.size() && i < found.boneBounds.size(); ++i) {
        // Boxes gather at the root's index; the slots of the part's other bones stay empty and are
        // dropped below.
        if (found.boneBounds[i]) Grow(parts[found.bonePart[i]], found.boneBounds[i]->Transformed(m_pose[i]));
    }
    std::vector<Bounds> boxes;
    for (const std::optional<Bounds>& box : parts) {
        if (box) boxes.push_back(box->Transformed(DrawMatrix()));
    }
    if (boxes.empty()) boxes.push_back(Bounds().Transformed(DrawMatrix()));
    return boxes;
}

Renderer::Geometry SkinnedRenderer::GeometryFor(const Camera&) {
    if (!IsSkinned()) return {m_mesh.get(), GetTransform().LocalToWorld()};
    FollowBones();
    // Clearing the flag lets several cameras draw one pose for a single skinning.
    if (std::exchange(m_poseChanged, false)) Skin();
    return {m_posed.get(), DrawMatrix()};
}

}  // namespace Engine
