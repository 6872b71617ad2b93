#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace GameFramework {

/// Components that took their turn in this frame's updates and act once the late updates have moved the cameras,
/// just before the frame is drawn, in the order in which they were added; one gone or disabled by then is skipped.
/// For what must see the camera where the frame shows it from: the touch camera moves in the late updates.
template <class Component, void (Component::*Act)()>
class BeforeDrawing {
public:
    explicit BeforeDrawing(int order)
        : m_hook(
              Engine::FramePhase::Prepare, [this] { Run(); }, order) {}
    BeforeDrawing(const BeforeDrawing&) = delete;
    BeforeDrawing& operator=(const BeforeDrawing&) = delete;

    void Add(Component* component) { m_pending.emplace_back(component); }

private:
    void Run() {
        for (const Engine::Handle<Component>& component : m_pending) {
            if (component && component->IsActiveAndEnabled()) (component.Get()->*Act)();
        }
        m_pending.clear();
    }

    // Kept past the program's end, as the handles may outlive what they point into.
    std::vector<Engine::Handle<Component>>& m_pending = *new std::vector<Engine::Handle<Component>>;
    Engine::FrameHook m_hook;
};

}  // namespace GameFramework
