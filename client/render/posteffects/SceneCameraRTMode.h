#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Lifetime.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
class RenderTexture;
}  // namespace Engine

namespace GameFramework {

enum class QualityEnum : std::int32_t;

/// Lets a scene camera draw into a screen-sized texture that the UI shows as its scene background. In background
/// mode the camera draws one picture and then stops, so that the scene costs nothing behind a dialog. Owned by the
/// camera controller; it owns the texture, not the camera.
class SceneCameraRTMode {
public:
    /// How long the camera goes on drawing after a capture, in seconds.
    static constexpr float kStopDelay = 0.05f;

    /// None is ignored.
    void SetRenderCamera(Engine::Handle<Engine::Camera> targetCmr);
    void SwitchToBGMode();
    void SwitchToNormalMode();
    /// A new screen-sized texture, for the camera and the UI. The quality has no part in it.
    void ReBuildRT(int curQuality = 0);
    /// The camera's effects draw at full size while it captures; the old scale is kept.
    void NormalizedScale();
    /// Gives the kept scale back, unless the quality changed since: the resolution setting then gave the effects the
    /// new quality's scale, which stands. The show's bloom at Middle takes the scale of the screen as it is then.
    void RecoverScale();
    /// Forgets the camera too.
    void DisableRTMode();
    /// In background mode, a screen that has turned or changed its size since the picture was taken gets a new one:
    /// the old one would fill only part of it. The GUI's stage calls it on a resize.
    void FollowScreen();

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

    const Engine::Handle<Engine::Camera>& renderCamera() const { return m_renderCamera; }
    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const { return m_renderTexture; }
    float lastScale() const { return m_lastScale; }

private:
    Engine::Handle<Engine::Camera> m_renderCamera;
    std::shared_ptr<Engine::RenderTexture> m_renderTexture;
    /// One saved value for the three effects: the last found below 1 wins.
    float m_lastScale = 0;
    /// The quality that `m_lastScale` belongs to.
    QualityEnum m_lastScaleQuality{};
    /// Counts the captures, so that the stop of one ends no later one.
    unsigned m_captures = 0;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
