#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// A component that can be switched off.
class Behaviour : public Component {
public:
    bool Enabled() const { return m_enabled; }
    /// Runs `OnEnable` or `OnDisable` before it returns.
    void SetEnabled(bool enabled);
    /// True from `OnEnable` until `OnDisable`.
    bool IsActiveAndEnabled() const { return m_running; }

    /// These alternate, as the component comes to be enabled on an active object and ceases to be.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class ScriptComponent;

    void RefreshActivity() override;
    /// Precedes either hook.
    virtual void RunningChanged() {}

    bool m_enabled = true;
    bool m_running = false;
};

}  // namespace Engine
