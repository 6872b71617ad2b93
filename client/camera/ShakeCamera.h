#pragma once

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Jolts its camera for nine frames from being enabled, then puts it back and disables itself.
class ShakeCamera : public Engine::ScriptComponent {
public:
    /// Gets or adds the component and sets it going. A shake under way goes on as it is.
    static Engine::Handle<ShakeCamera> Shake(Engine::SceneObject& camera);

    /// A jolt reaches from -2 up to just below this many twentieths of a unit.
    int shakeLevel = 1;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    Engine::Vector3 m_restPosition;
    /// Counted by frames, not by the clock.
    float m_progress = 0;
};

}  // namespace GameFramework
