#pragma once

#include "engine/scene/ScriptComponent.h"
#include "engine/system/Screen.h"

namespace GameFramework {

/// Watches for the screen to turn, and tells `ScreenOrientationTool`. The first scene has one.
class CheckScreenOrientation : public Engine::ScriptComponent {
public:
    void ScreenOrientationChange(Engine::ScreenOrientation orientation);

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override { ScreenOrientationChange(Engine::Screen::Orientation()); }

    /// Templates may set it; nothing reads it.
    bool openGM = false;
};

}  // namespace GameFramework
