#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {

/// All that a shot decides about a camera.
struct CameraView {
    Vector3 position{};
    Quaternion rotation{};
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
};

/// A place and a lens for a `CameraBrain` to give to a real camera. It draws nothing.
class VirtualCamera : public Component {
public:
    CameraView View() const;
    void Reflect(Fields& fields) override;

    float fieldOfView = CameraView().fieldOfView;
    float nearClip = CameraView().nearClip;
    float farClip = CameraView().farClip;
    /// With this it faces there, and not along its own axis.
    Handle<Transform> lookAt;
};

/// While it is enabled and a timeline gives it a shot, it moves the camera on its object in each late update.
/// Afterwards it leaves the camera where it is.
class CameraBrain : public ScriptComponent {
public:
    /// `blend` runs from 0 to 1. Without `from` it starts from where the camera was before it had a shot.
    void SetShot(Handle<VirtualCamera> from, Handle<VirtualCamera> to, float blend);
    /// Ends the shot if it still shows `shown`, so that a track whose shot ends in the frame where another track's
    /// begins leaves that one standing, whichever of the two is evaluated first.
    void ClearShot(const Handle<VirtualCamera>& shown);

    void OnLateUpdate() override;

private:
    Handle<VirtualCamera> m_from;
    Handle<VirtualCamera> m_to;
    float m_blend = 1;
    std::optional<CameraView> m_original;
};

}  // namespace Engine
