#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Camera;
class Material;
class Mesh;

enum class ShadowCasting : uint8_t { Off, On, ShadowsOnly };

/// A component that cameras draw. A subclass supplies the geometry; material i draws sub-mesh i, materials beyond
/// the last sub-mesh draw that one again, and an empty slot is skipped.
class Renderer : public Behaviour {
public:
    struct Geometry {
        const Mesh* mesh = nullptr;  ///< None: nothing to draw.
        Matrix4 matrix{1.0f};        ///< From the mesh's space to the world.
        int firstSubMesh = 0;
        int subMeshCount = -1;  ///< Negative: all of them.
        /// The mesh holds other renderers' geometry too, with their lightmap coordinates already placed.
        bool isCombined = false;
        /// The mesh is small pieces written anew for this frame, such as sprites, each a run of its one sub-mesh's
        /// indices ending where these say. A piece that lies wholly behind what the camera's still scenery has
        /// already drawn may be left out; the others keep their order.
        std::span<const uint32_t> pieceEnds;
    };

    /// The enabled renderers of active objects. Stale once any renderer is enabled or disabled.
    static std::span<Renderer* const> Active();

    ~Renderer() override;

    /// Materials as other renderers may share them.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's private copies, which replace the shared materials on first use.
    std::shared_ptr<Material> OwnMaterial();
    const std::vector<std::shared_ptr<Material>>& OwnMaterials();

    /// Values for this renderer alone. It is batched only with neighbours that have the same.
    PropertyBlock& Properties() { return m_properties; }
    const PropertyBlock& Properties() const { return m_properties; }

    /// Lower orders draw first, among the opaque and among the transparent.
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    /// Added to its distance from the camera when draws are sorted.
    float SortingBias() const { return m_sortingBias; }
    void SetSortingBias(float bias) { m_sortingBias = bias; }

    /// Clips the drawing to a rectangle in the camera's viewport coordinates (0 to 1).
    const std::optional<Rect>& Scissor() const { return m_scissor; }
    void SetScissor(const std::optional<Rect>& scissor) { m_scissor = scissor; }

    ShadowCasting CastShadows() const { return m_castShadows; }
    void SetCastShadows(ShadowCasting mode) { m_castShadows = mode; }
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }

    /// An index into Lighting::Lightmaps(); one that names no lightmap leaves the renderer lit in real time.
    int LightmapIndex() const { return m_lightmapIndex; }
    void SetLightmapIndex(int index) { m_lightmapIndex = index; }
    const Vector4& LightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void SetLightmapScaleOffset(const Vector4& scaleOffset) { m_lightmapScaleOffset = scaleOffset; }

    /// Whether a camera saw it in the last frame drawn, or since.
    bool IsVisible() const;

    /// The box around what it draws.
    virtual Bounds WorldBounds() = 0;
    /// What to draw for this camera. The mesh must stay as it is until the renderer is asked again.
    virtual Geometry GeometryFor(const Camera& camera) = 0;
    /// The values that a draw looks at before its material's, or none. A subclass may add its own.
    virtual const PropertyBlock* DrawProperties() { return m_properties.IsEmpty() ? nullptr : &m_properties; }
    /// The materials that draw. A subclass may stand in a default.
    virtual std::span<const std::shared_ptr<Material>> DrawMaterials() { return m_materials; }

    /// For the culling: the last cull and frame that saw it, and the last cull in which its LOD group hid it.
    struct Culling {
        uint64_t seenInCull = 0;
        uint64_t seenInFrame = 0;
        uint64_t hiddenInCull = 0;
    } culling;

    /// A subclass that overrides one of these three calls it too.
    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
    void MakeOwn(std::shared_ptr<Material>& material);

    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<std::weak_ptr<Material>> m_ownMaterials;
    PropertyBlock m_properties;
    std::optional<Rect> m_scissor;
    int m_sortingOrder = 0;
    float m_sortingBias = 0;
    ShadowCasting m_castShadows = ShadowCasting::On;
    bool m_receiveShadows = true;
    int m_lightmapIndex = -1;
    Vector4 m_lightmapScaleOffset{1, 1, 0, 0};
    int m_listIndex = -1;
};

}  // namespace Engine
