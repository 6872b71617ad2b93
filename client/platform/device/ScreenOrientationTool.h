#pragma once

#include "client/framework/events/Action.h"
#include "engine/system/Screen.h"

/// The client's own record of which way the screen stands. It follows the engine's a frame later, through the component
/// `CheckScreenOrientation`, and the GUI is laid out by it.
namespace GameFramework::ScreenOrientationTool {

/// Records the screen as it is now, unless an earlier call of any of these has.
void Init();

int InitWidth();
int InitHeight();
inline int Width() {
    return Engine::Screen::Width();
}
inline int Height() {
    return Engine::Screen::Height();
}

Engine::ScreenOrientation CurrentOrientation();
void SetCurrentOrientation(Engine::ScreenOrientation orientation);
constexpr bool IsLandscape(Engine::ScreenOrientation orientation) {
    return orientation == Engine::ScreenOrientation::LandscapeLeft ||
           orientation == Engine::ScreenOrientation::LandscapeRight;
}

/// Setting it allows or forbids all four orientations.
bool AutoRotation();
void SetAutoRotation(bool allowed);

/// Turns the screen, and calls back at the next change that is recorded. A request for landscape takes the side that
/// was recorded before the present orientation, if that was one.
void ScreenOrientationChange(Engine::ScreenOrientation orientation, Action switchFinish);
/// Records a change and lays the GUI out. Once in landscape, the screen follows the device between its two sides.
void CheckScreenOrientationChange(Engine::ScreenOrientation orientation);
/// Tells the scripts the recorded orientation.
void TriggerEvent();

}  // namespace GameFramework::ScreenOrientationTool
