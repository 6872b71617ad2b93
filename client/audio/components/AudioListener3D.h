#pragma once

#include "client/audio/components/MvComponent.h"

namespace Melvane::Components {

enum class ForwardDirection { Left, Right, Forward, Backward };

/// Stands for one of the listeners while it is enabled. It faces as a camera does, wholly or in one plane, or else as
/// it did when it was enabled.
class AudioListener3D : public MvComponent {
public:
    Engine::Vector3 Position() const;
    Engine::Vector3 GetForward() const;
    Engine::Vector3 GetUp() const;

    void Reflect(Engine::Fields& fields) override;
    void HandleEnableEvent() override;
    void HandleDisableEvent() override;

    uint8_t Index = 0;
    bool FollowCameraForward = true;
    bool FollowCameraUpward = true;
    /// In world axes.
    Engine::Vector3 PositionOffset{};
    /// What doesn't follow the camera points along `ForwardDirection` and up, in place of the object's own axes.
    bool FixRotation = false;
    Components::ForwardDirection ForwardDirection = Components::ForwardDirection::Forward;

private:
    const Engine::Transform& Reference() const;
    Engine::Vector3 Tilted(const Engine::Vector3& axis, const Engine::Vector3& base) const;
    void Log(AudioAction action, std::string_view name);

    Engine::Vector3 m_forwardOriginal{};
    Engine::Vector3 m_upwardOriginal{};
    Engine::Handle<Engine::Component> m_camera;
};

}  // namespace Melvane::Components
