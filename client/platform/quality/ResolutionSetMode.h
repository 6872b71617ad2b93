#pragma once

#include "client/platform/quality/QualityEnum.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
}

namespace GameFramework {

/// Keeps the screen's resolution within what the quality level allows. The camera controller owns it.
class ResolutionSetMode {
public:
    static constexpr int SCR_720P_WIDTH = 1280;
    static constexpr int SCR_720P_HEIGHT = 720;
    static constexpr int SCR_1080P_WIDTH = 1920;
    static constexpr int SCR_1080P_HEIGHT = 1080;
    static constexpr int SCR_2K_WIDTH = 2048;
    static constexpr int SCR_2K_HEIGHT = 1080;

    /// Takes the screen's present size for the device's own, and follows the quality from now on.
    void InitResolutionMode();
    void OnQualityChange(QualityEnum quality) { SetResolution(quality); }
    /// Middle keeps the screen, and so the GUI, sharp, and renders the scene smaller. The others shrink the screen.
    void SetResolution(QualityEnum quality);
    /// The scale last chosen: of the scene at Middle, else of the screen.
    float ZoomRate() const { return zoomRate; }

    /// On a screen taller than the design's, confines the camera to a centred band of the design's shape; on any other
    /// it gives the camera the whole screen, so that a band from a screen that was tall before goes. The camera stays
    /// fitted for as long as it lives: when the screen turns or changes its shape, it is fitted again.
    static void SetCameraViewPortRect(Engine::Handle<Engine::Camera> camera);
    /// Fits every living camera that was fitted to the screen as it is now. The GUI's stage calls it on a resize.
    static void FollowScreen();

    Engine::Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }

private:
    /// The device's size, as it was taken, the way the screen stands now: a phone that started upright and was turned
    /// for the world map is as wide as it was tall. Else a level chosen after the turn would stand the picture upright
    /// again under a GUI laid out for the turn.
    Engine::Vector2Int DeviceSize() const;
    /// The scale that brings the device's width down to `cap`.
    float ScaleTo(int cap) const;
    void SetScreenScale(float scale) const;

    int nOriginalWidth = 0;
    int nOriginalHeight = 0;
    bool m_takenUpright = false;
    float zoomRate = 1;
    Engine::Lifetime m_lifetime;
};

}  // namespace GameFramework
