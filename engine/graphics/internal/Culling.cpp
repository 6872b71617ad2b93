#include "engine/graphics/internal/Culling.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LodGroup.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Gpu {

namespace {

/// How many renderers ahead the cull asks for the memory that it reads next.
constexpr size_t kLookAhead = 4;

struct Hooked {
    VisibilityHooks* hooks;
    Behaviour* behaviour;
    Renderer* renderer;
};

/// Hooks are few and renderers many, so the hooks look for their renderers.
void ListEnabledHooks(std::vector<Hooked>& found) {
    found.clear();
    for (VisibilityHooks* hooks : VisibilityHooks::All()) {
        auto* behaviour = dynamic_cast<Behaviour*>(hooks);
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        if (const auto renderer = behaviour->GetComponent<Renderer>()) found.push_back({hooks, behaviour, &*renderer});
    }
}

/// The enabled hooks, in a list kept from frame to frame so that a steady frame allocates nothing. A hook may render
/// another camera, whose cull then lists them anew in a list of its own.
class EnabledHooks {
public:
    EnabledHooks() : m_usesKept(!std::exchange(s_isKeptInUse, true)) { ListEnabledHooks(List()); }
    ~EnabledHooks() {
        if (m_usesKept) s_isKeptInUse = false;
    }
    EnabledHooks(const EnabledHooks&) = delete;
    EnabledHooks& operator=(const EnabledHooks&) = delete;

    std::vector<Hooked>& List() { return m_usesKept ? s_kept : m_own; }

private:
    static inline std::vector<Hooked> s_kept;
    static inline bool s_isKeptInUse = false;
    bool m_usesKept;
    std::vector<Hooked> m_own;
};

void CallWillRender(Camera& camera, uint64_t cull, std::vector<WaitingHook>& waiting) {
    // Chosen beforehand: a hook may render another camera, which stamps the renderers anew.
    EnabledHooks enabled;
    std::vector<Hooked>& seen = enabled.List();
    std::erase_if(seen, [&](const Hooked& hooked) { return hooked.renderer->culling.seenInCull != cull; });
    for (const Hooked& hooked : seen) {
        if (hooked.behaviour->IsActiveAndEnabled()) Log::Guard([&] { hooked.hooks->SetSeen(true); });
        const WaitingHook hook{hooked.hooks, hooked.behaviour};
        if (hooked.hooks->IsCalledBeforeThePicture())
            waiting.push_back(hook);
        else
            hook.Call(camera);
    }
}

void HideOtherLevels(const LodGroup& group, const Camera& camera, uint64_t cull) {
    const auto stamp = [](const LodGroup::Level& level, uint64_t value) {
        for (const Handle<Renderer>& renderer : level.renderers) {
            if (renderer) renderer->culling.hiddenInCull = value;
        }
    };
    for (const LodGroup::Level& level : group.Levels()) stamp(level, cull);
    // Afterwards, as a renderer may belong to several levels.
    if (const int shown = group.LevelFor(camera); shown >= 0) stamp(group.Levels()[shown], 0);
}

void ForEachRendererItem(Renderer& renderer, const Camera& camera, const std::function<void(DrawItem&)>& take) {
    // A hook may have switched it off since the cull.
    if (!renderer.IsActiveAndEnabled()) return;
    const Renderer::Geometry geometry = renderer.GeometryFor(camera);
    if (!geometry.mesh || !geometry.mesh->IsDrawable()) return;

    const int last = (geometry.subMeshCount < 0 ? geometry.mesh->SubMeshCount() : geometry.subMeshCount) - 1;
    const DrawItem common = DrawItem::Of(renderer, geometry);
    int slot = 0;
    for (const std::shared_ptr<Material>& material : renderer.DrawMaterials()) {
        DrawItem item = common;
        item.subMesh = geometry.firstSubMesh + std::min(slot, last);
        item.redraw = std::max(slot++ - last, 0);
        if (item.subMesh >= 0 && item.subMesh < item.mesh->SubMeshCount() && item.SetMaterial(material.get()))
            take(item);
    }
}

/// Lists the instances of a queued draw whose boxes the frustum takes in, unless it takes in all of them. Instanced
/// draws may spread over far more than the view, and the driver shades every instance that it is sent.
void ListShownInstances(const QueuedDraw& draw, const Frustum& frustum, Drawable& drawable,
                        std::vector<uint32_t>& shown) {
    const Bounds& local = draw.mesh->LocalBounds();
    const size_t first = shown.size();
    for (size_t i = 0; i < draw.instances.size(); ++i) {
        const Vector4* rows = draw.instances[i].rows;
        const Matrix4 matrix = glm::transpose(Matrix4(rows[0], rows[1], rows[2], Vector4(0, 0, 0, 1)));
        if (frustum.Intersects(local.Transformed(matrix))) shown.push_back(static_cast<uint32_t>(i));
    }
    const size_t count = shown.size() - first;
    drawable.isInView = count > 0;
    if (count == draw.instances.size()) {
        shown.resize(first);
        return;
    }
    drawable.shownInstances = std::span(shown).subspan(first, count);
}

}  // namespace

DrawQueue& DrawQueue::Get() {
    static DrawQueue queue;
    return queue;
}

QueuedDraw& DrawQueue::Add() {
    return ++m_size > m_draws.size() ? m_draws.emplace_back() : m_draws[m_size - 1];
}

void DrawQueue::Clear() {
    m_draws.resize(std::exchange(m_size, 0));
    for (QueuedDraw& draw : m_draws) {
        draw.mesh.reset();
        draw.material.reset();
        draw.instances.clear();
    }
}

uint64_t& FrameNumber() {
    static uint64_t frame = 1;
    return frame;
}

void Drawable::ForEachItem(const Camera& camera, const std::function<void(DrawItem&)>& take) const {
    if (renderer) return ForEachRendererItem(*renderer, camera, take);

    DrawItem item;
    item.mesh = queued->mesh.get();
    item.subMesh = std::clamp(queued->options.subMesh, 0, item.mesh->SubMeshCount() - 1);
    item.matrix = queued->matrix;
    item.instances = queued->instances;
    item.properties = queued->properties.IsEmpty() ? nullptr : &queued->properties;
    item.scissor = queued->options.scissor;
    item.receivesShadows = queued->options.receiveShadows;
    item.sortingOrder = queued->options.sortingOrder;
    if (item.mesh->IsDrawable() && item.SetMaterial(queued->material.get())) take(item);
}

void WaitingHook::Call(Camera& camera) const {
    if (behaviour->IsActiveAndEnabled()) Log::Guard([&] { hooks->OnWillRender(camera); });
}

void Cull(Camera& camera, std::vector<Drawable>& drawables, std::vector<uint32_t>& shownInstances,
          std::vector<WaitingHook>& waiting) {
    static uint64_t culls = 0;
    const uint64_t cull = ++culls;
    const uint32_t mask = camera.CullingMask();
    const Frustum frustum = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
    for (const LodGroup* group : LodGroup::Active()) HideOtherLevels(*group, camera, cull);

    drawables.clear();
    waiting.clear();
    const auto add = [&](Drawable drawable) {
        drawable.isInView = drawable.castShadows != ShadowCasting::ShadowsOnly && frustum.Intersects(drawable.bounds);
        if (drawable.isInView && drawable.queued && !drawable.queued->instances.empty())
            ListShownInstances(*drawable.queued, frustum, drawable, shownInstances);
        if (drawable.isInView || drawable.castShadows != ShadowCasting::Off) drawables.push_back(drawable);
        return drawable.isInView;
    };
    const std::span<Renderer* const> renderers = Renderer::Active();
    for (size_t i = 0; i < renderers.size(); ++i) {
        // Renderers and their objects lie all over the heap: asking for them a few ahead hides most of the wait.
        if (i + 2 * kLookAhead < renderers.size()) __builtin_prefetch(renderers[i + 2 * kLookAhead]);
        if (i + kLookAhead < renderers.size()) __builtin_prefetch(&renderers[i + kLookAhead]->Owner());
        Renderer* renderer = renderers[i];
        const int layer = renderer->Owner().Layer();
        if (!HasLayer(mask, layer) || renderer->culling.hiddenInCull == cull) continue;
        if (add({renderer, nullptr, renderer->WorldBounds(), layer, renderer->CastShadows()})) {
            renderer->culling.seenInCull = cull;
            renderer->culling.seenInFrame = FrameNumber();
        }
    }
    CallWillRender(camera, cull, waiting);

    // After the hooks, which may queue draws. Reserved, so that the drawables' lists stay where they are.
    const DrawQueue& queue = DrawQueue::Get();
    size_t instances = 0;
    for (size_t i = 0; i < queue.Size(); ++i) instances += queue[i].instances.size();
    shownInstances.clear();
    shownInstances.reserve(instances);
    for (size_t i = 0; i < queue.Size(); ++i) {
        const DrawOptions& options = queue[i].options;
        if (queue[i].isForOneCamera ? options.camera.Get() == &camera : HasLayer(mask, options.layer))
            add({nullptr, &queue[i], queue[i].bounds, options.layer, options.castShadows});
    }
}

void ReportUnseen() {
    EnabledHooks enabled;
    for (const Hooked& hooked : enabled.List()) {
        if (hooked.renderer->culling.seenInFrame != FrameNumber() && hooked.behaviour->IsActiveAndEnabled())
            Log::Guard([&] { hooked.hooks->SetSeen(false); });
    }
}

}  // namespace Engine::Gpu
