#pragma once

#include <memory>
#include <optional>

#include "engine/graphics/Renderer.h"

namespace Engine {

class Transform;

/// Draws a mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    /// Where StaticBatching put this renderer's geometry.
    struct StaticPart {
        std::shared_ptr<Mesh> combined;  ///< In the root's space.
        Handle<Transform> root;          ///< Empty: the world.
        int firstSubMesh = 0;
        Bounds bounds;
        // The part is good for as long as these two stay as they were.
        Vector4 lightmapScaleOffset;
        uint64_t meshVersion = 0;
    };

    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This renderer's private copy, which replaces the shared mesh on first use. Empty if there was none.
    const std::shared_ptr<Mesh>& OwnMesh();

    bool IsPartOfStaticBatch() const;
    void JoinStaticBatch(StaticPart part) { m_staticPart = std::move(part); }

    void Reflect(Fields& fields) override;
    Bounds WorldBounds() override;
    Geometry GeometryFor(const Camera& camera) override;

private:
    Matrix4 StaticMatrix() const;

    std::shared_ptr<Mesh> m_mesh;
    std::weak_ptr<Mesh> m_ownMesh;
    std::optional<StaticPart> m_staticPart;
};

}  // namespace Engine
