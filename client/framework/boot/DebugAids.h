#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

/// The part of `Debug` that is for the eye rather than the log.
namespace Debug {

/// Whether the developer's overlay, which is to say the lines below, is drawn. Off at first.
bool developerConsoleVisible();
void SetDeveloperConsoleVisible(bool visible);

/// A line in the world for `duration` seconds, and at least for this frame.
void DrawLine(const Engine::Vector3& start, const Engine::Vector3& end, const Engine::Color& color = {1, 1, 1, 1},
              float duration = 0);
void DrawRay(const Engine::Vector3& start, const Engine::Vector3& direction, const Engine::Color& color = {1, 1, 1, 1},
             float duration = 0);

/// Under the editor profile, pauses the application until its window is next restored. A player's game runs on.
void Break();

}  // namespace Debug
