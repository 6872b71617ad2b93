#include "engine/gui/display/SceneObjectWrapper.h"

#include <utility>

#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine::Gui {
namespace {

/// How far a renderer's own sorting order may lie from zero and still count.
constexpr int kOrderSpread = 50;

}  // namespace

SceneObjectWrapper::SceneObjectWrapper(Handle<SceneObject> target) : DisplayObject("Wrapper") {
    SetTarget(target);
}

void SceneObjectWrapper::SetTarget(Handle<SceneObject> target) {
    if (target == m_target || !GetTransform()) return;
    for (const auto& [renderer, order] : std::exchange(m_ownOrders, {})) {
        if (renderer) renderer->SetSortingOrder(order);
    }
    if (const Handle<SceneObject> old = std::exchange(m_target, target)) {
        old->SetActive(false);
        old->GetTransform().SetParent(nullptr, false);
    }
    if (target) {
        target->GetTransform().SetParent(GetTransform(), false);
        target->SetLayerOfTree(Layer());
    }
}

void SceneObjectWrapper::TakeOrders(int& order) {
    if (!m_target) return;
    // Asked anew each frame, since effects and equipment come and go below the target.
    std::erase_if(m_ownOrders, [](const auto& entry) { return !entry.first; });
    for (const Handle<Renderer>& renderer : m_target->GetComponentsInChildren<Renderer>()) {
        const int own = m_ownOrders.try_emplace(renderer, renderer->SortingOrder()).first->second;
        renderer->SetSortingOrder(order + kOrderSpread + Math::Clamp(own, -kOrderSpread, kOrderSpread));
        renderer->Owner().SetLayer(Layer());
    }
    order += 2 * kOrderSpread + 1;
}

}  // namespace Engine::Gui
