/*
 * Forwards the developer's overlay and its lines to the engine's DebugLines, and lets code pause
 * the running application.
 */
#include "client/framework/boot/DebugAids.h"

#include "engine/graphics/DebugLines.h"
#include "engine/system/Application.h"

namespace Debug {

bool developerConsoleVisible() {
    return Engine::DebugLines::Visible();
}

void SetDeveloperConsoleVisible(bool visible) {
    Engine::DebugLines::SetVisible(visible);
}

void DrawLine(const Engine::Vector3& start, const Engine::Vector3& end, const Engine::Color& color, float duration) {
    Engine::DebugLines::Add(start, end, color, duration);
}

// The direction's length counts, as it is not normalised: from (1, 0, 0) along (0, 0, 5) the line
// ends at (1, 0, 5).
void DrawRay(const Engine::Vector3& start, const Engine::Vector3& direction, const Engine::Color& color,
             float duration) {
    DrawLine(start, start + direction, color, duration);
}

void Break() {
    Engine::Application* application = Engine::Application::Current();
    // There may be no current application, hence the null test before the pause.
    if (application && Engine::Device::IsEditor()) application->SetPaused(true);
}

}  // namespace Debug
