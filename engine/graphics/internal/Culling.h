#pragma once

#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/internal/DrawList.h"
#include "engine/scene/Layers.h"

namespace Engine {
class Behaviour;
class VisibilityHooks;
}  // namespace Engine

namespace Engine::Gpu {

/// A draw that Graphics::DrawMesh or DrawMeshInstanced queued.
struct QueuedDraw {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Matrix4 matrix{1.0f};
    std::vector<ObjectRows> instances;
    Bounds bounds;
    DrawOptions options;  ///< Its `properties` are replaced by the copy below.
    PropertyBlock properties;
    bool isForOneCamera = false;
};

/// The draws queued for one frame. Their memory is reused from frame to frame.
class DrawQueue {
public:
    static DrawQueue& Get();

    QueuedDraw& Add();
    size_t Size() const { return m_size; }
    const QueuedDraw& operator[](size_t index) const { return m_draws[index]; }
    void Clear();

private:
    std::deque<QueuedDraw> m_draws;  ///< A deque: hooks may queue draws while a camera points at others.
    size_t m_size = 0;
};

/// Counts the frames drawn.
uint64_t& FrameNumber();

/// A renderer or a queued draw on a layer that the camera shows. Out of view it may still cast a shadow.
struct Drawable {
    Renderer* renderer = nullptr;
    const QueuedDraw* queued = nullptr;
    Bounds bounds;
    int layer = 0;
    ShadowCasting castShadows = ShadowCasting::On;
    bool isInView = false;
    /// Of a queued instanced draw that the view cuts, the instances that it shows, in their order; empty when it shows
    /// all of them. Shadows take in every instance.
    std::span<const uint32_t> shownInstances;

    /// Hands over one item for each material that can draw.
    void ForEachItem(const Camera& camera, const std::function<void(DrawItem&)>& take) const;
};

/// A visibility hook that waits for the camera to begin its picture.
struct WaitingHook {
    VisibilityHooks* hooks;
    Behaviour* behaviour;

    /// Calls OnWillRender, unless the hook has been switched off since the cull.
    void Call(Camera& camera) const;
};

/// Finds what a camera could draw, into `drawables` (cleared first), then calls the visibility hooks of what it sees,
/// but for those called before the camera's picture, which go to `waiting` (cleared first). The instances in view of
/// queued instanced draws are listed in `shownInstances` (cleared first), which must outlive the drawables.
void Cull(Camera& camera, std::vector<Drawable>& drawables, std::vector<uint32_t>& shownInstances,
          std::vector<WaitingHook>& waiting);

/// Tells the hooks of the renderers that no camera saw in this frame.
void ReportUnseen();

inline bool HasLayer(uint32_t mask, int layer) {
    return (mask & Layers::Bit(layer)) != 0;
}

}  // namespace Engine::Gpu
