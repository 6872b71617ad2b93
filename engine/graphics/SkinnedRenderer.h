#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/MeshData.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

class Transform;

/// Draws a mesh bent by bones, which are ordinary transforms; bone i goes with the mesh's bind pose i.
/// The vertices are skinned on the CPU, once for each pose that is drawn, so every shader can draw them.
class SkinnedRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    /// The vertices of a missing bone stay in the bind pose, at the renderer's transform.
    const std::vector<Handle<Transform>>& Bones() const { return m_bones; }
    void SetBones(std::vector<Handle<Transform>> bones) { m_bones = std::move(bones); }

    void Reflect(Fields& fields) override;
    /// Follows the pose.
    Bounds WorldBounds() override;
    /// World boxes round the parts of a sub-mesh that no vertex joins (a face and two hands, say), in the current
    /// pose. Each holds every vertex of its part however the bones bend it, so together they hold all of the
    /// sub-mesh, without the space between its parts. One box, WorldBounds, when the mesh is not skinned or has no
    /// such sub-mesh.
    std::vector<Bounds> PartBounds(int subMesh);
    Geometry GeometryFor(const Camera& camera) override;

private:
    bool IsSkinned() const;
    Matrix4 DrawMatrix() const;
    void FollowMesh();
    void FollowBones();
    void Skin();
    struct Parts;
    static void FindParts(const MeshData& source, SubMesh range, Parts& parts);

    std::shared_ptr<Mesh> m_mesh;
    std::vector<Handle<Transform>> m_bones;

    std::shared_ptr<Mesh> m_posed;  ///< In the space of DrawMatrix, like the pose.
    uint64_t m_copiedVersion = 0;
    std::vector<std::optional<Bounds>> m_boneBounds;  ///< Around the vertices that each bone moves.
    struct Parts {
        std::vector<std::optional<Bounds>> boneBounds;  ///< Around the vertices of the sub-mesh that each bone moves.
        std::vector<size_t> bonePart;  ///< For each bone, the first bone of the part that it moves a vertex of.
    };
    std::vector<Parts> m_subMeshParts;
    std::vector<Matrix4> m_pose;
    bool m_poseChanged = true;
};

}  // namespace Engine
