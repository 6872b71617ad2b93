#pragma once

#include <span>

#include "engine/base/Color.h"

/// Lines in the world for whoever is debugging. They are kept for tests to read, and drawn only when asked for.
namespace Engine::DebugLines {

struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
    float secondsLeft = 0;
};

/// The line lasts for `seconds`, and at least to the end of the frame.
void Add(const Vector3& from, const Vector3& to, const Color& color = Color(1, 1, 1, 1), float seconds = 0);
std::span<const Line> All();

/// Whether cameras that show layer 0 draw the lines. Off at first.
bool Visible();
void SetVisible(bool visible);

/// For the renderer: queues the lines for this frame's cameras, and drops those whose time is up.
void Submit();
void Age(float seconds);

}  // namespace Engine::DebugLines
