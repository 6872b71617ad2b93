#pragma once

#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Sits on the listener's node and tells the sound engine how far away the camera is, as "CameraDistance".
class CameraListenerPosition : public Engine::ScriptComponent {
public:
    /// It reports only while open.
    void SetIsOpen(bool isOpen) { m_isOpen = isOpen; }

private:
    void OnStart() override;
    void OnUpdate() override;

    Engine::Handle<Engine::Transform> m_camera;
    bool m_isOpen = false;
    /// As last reported.
    float m_distance = 0;
};

}  // namespace GameFramework
