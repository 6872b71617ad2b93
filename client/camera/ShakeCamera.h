#pragma once

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
}

namespace GameFramework {

/// A short shake of the camera on its object, started by enabling the component: the battle's cameras and the UI's
/// stage camera each carry one. It counts frames, not seconds, so the shake has the same number of steps at any frame
/// rate; at the end it puts the camera back and disables itself.
class ShakeCamera : public Engine::ScriptComponent {
public:
    /// Added to the shake's clock each frame.
    static constexpr float kFrameStep = 0.1f;
    /// A jolt reaches from this many twentieths of a unit.
    static constexpr int kLowestJolt = -2;
    /// Share of the drawn offset by which the camera moves.
    static constexpr float kReach = 0.05f;

    /// Gets or adds the component and sets it going. A shake under way goes on as it is.
    static Engine::Handle<ShakeCamera> Shake(Engine::SceneObject& camera);

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool IsShaking() const { return m_BisOnShake; }

    /// How long a shake runs on its clock: ten frames.
    float m_FduringTime = 1;
    /// A jolt reaches up to just below this many twentieths of a unit.
    int shakeLevel = 1;

private:
    /// Takes a place that another owner gave the camera during the shake as the one to shake about and end at.
    void FollowMoves();

    bool m_BisOnShake = true;
    /// Where the camera rests: where the shake found it, or where another owner put it since.
    Engine::Vector3 m_OldPos{0};
    /// Where the shake last put it.
    Engine::Vector3 m_shakenPos{0};
    float m_Time = 0;
    Engine::Handle<Engine::Camera> selfCamera;
};

}  // namespace GameFramework
