#pragma once

#include <vector>

#include "engine/graphics/Renderer.h"

namespace Engine {

class ParticleSystem;
struct Particle;

/// Draws the `ParticleSystem` of its object as one mesh, far to near, reusing its memory from frame to frame. A frame
/// whose sprite has an outline is drawn as that outline's triangles, its rectangle's other pixels left out.
/// Colours are in the vertices, in bytes (so from 0 to 1), and a sheet's texture is "_MainTex". Without a material it
/// uses "Engine/Sprite". Each particle is a piece of the mesh, which a camera leaves out where still scenery hides it.
class ParticleRenderer : public Renderer {
public:
    enum class Mode {
        /// Square to the camera, turned only about the line of sight.
        Billboard,
        /// Drawn out along the way that it moves, as rain is.
        Stretched,
        /// Lying on the ground.
        Horizontal,
        /// In the world's x-y plane, turned only by its own rotation.
        World,
    };

    ParticleRenderer() { SetCastShadows(ShadowCasting::Off); }

    void Reflect(Fields& fields) override;
    Bounds WorldBounds() override;
    Geometry GeometryFor(const Camera& camera) override;
    const PropertyBlock* DrawProperties() override;
    std::span<const std::shared_ptr<Material>> DrawMaterials() override;

    Mode mode = Mode::Billboard;
    /// How many times its width a stretched particle is long.
    float lengthScale = 1;

private:
    /// A particle in world space.
    struct Entry {
        const Particle* particle;
        Vector3 position;
        Vector3 velocity;
        float depth;
        /// Its index among the system's placed and then emitted particles, which keeps particles at one depth from
        /// changing places.
        uint32_t order;
    };

    /// The order in which a camera was last given the particles, by the indices of `Entry::order`, those that did
    /// not show last. Only compared, never followed: a camera that is gone merely leaves an order nobody asks for.
    struct CameraOrder {
        const Camera* camera;
        std::vector<uint32_t> indices;
    };
    /// A view, its reflection and a few more.
    static constexpr size_t kRememberedCameras = 4;

    ParticleSystem* System();
    /// Whether the system's own order is far to near, as a flat crowd's is: placed particles in world space alone, all
    /// of them finite. They are then drawn straight from the system.
    /// Counts in `shown` the particles that show, until one is out of order.
    static bool IsInStoredOrder(const ParticleSystem& system, const Vector3& viewDirection, size_t& shown);
    void Collect(const ParticleSystem& system, const Vector3& viewDirection, const Camera& camera);
    /// Lays out the mesh's indices for `quads` particles: those of that many quads, or, where the sheet has outlines,
    /// an emptied list that the writing fills, which it gives.
    std::vector<uint32_t>* LayOutIndices(const ParticleSystem& system, size_t quads);
    /// Writes the vertices of the particles that the camera can show, far to near, and gives how many it wrote.
    size_t WriteVertices(const ParticleSystem& system, const Camera& camera, bool inStoredOrder, size_t quads,
                         std::vector<uint32_t>* outlineIndices);
    /// The mesh's one draw of the `written` vertices, a piece a particle.
    Geometry Finish(size_t written, const std::vector<uint32_t>* outlineIndices);
    std::vector<uint32_t>& OrderFor(const Camera& camera);

    Handle<ParticleSystem> m_system;
    std::vector<Entry> m_entries;
    std::vector<CameraOrder> m_orders;
    size_t m_nextReplaced = 0;
    std::vector<uint32_t> m_unshown;
    std::shared_ptr<Mesh> m_mesh;
    /// The mesh's indices are those of outlines, written for one frame, rather than those of quads.
    bool m_outlinedIndices = false;
    /// Where each particle's indices end: those of the first `n` quads, or of this frame's outlines.
    std::vector<uint32_t> m_pieceEnds;
    PropertyBlock m_drawProperties;
};

}  // namespace Engine
