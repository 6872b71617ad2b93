#pragma once

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
}

namespace GameFramework::Battle {

/// A short shake of the camera on its object, started by enabling the component. It counts frames, not seconds, so
/// the shake has the same number of steps at any frame rate; it disables itself at the end and puts the camera back.
class ShakeCamera : public Engine::ScriptComponent {
public:
    /// Added to the shake's clock each frame.
    static constexpr float kFrameStep = 0.1f;
    /// Share of the drawn offset by which the camera moves.
    static constexpr float kReach = 0.05f;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool IsShaking() const { return m_BisOnShake; }

    float m_FduringTime = 1;
    int shakeLevel = 3;

private:
    bool m_BisOnShake = true;
    Engine::Vector3 m_OldPos{0};
    float m_Time = 0;
    Engine::Handle<Engine::Camera> selfCamera;
};

}  // namespace GameFramework::Battle
