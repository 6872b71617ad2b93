#pragma once

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
}

namespace Engine::Gui {

/// Marks the object "Stage Camera", whose orthographic camera draws the stage after the game's own cameras. It sees
/// the UI layer and clears only depth; the game may change that, or send it to a texture.
class StageCamera : public ScriptComponent {
public:
    static constexpr std::string_view kName = "Stage Camera";
    static constexpr float kDepth = 50;
    /// The stage is always this many world units high, with its top-left corner at the world's origin.
    static constexpr float kStageHeight = 10;

    /// Empty until the stage has been made.
    static Handle<Camera> Main();

    /// For the stage: makes the camera if there is none, and centres it on a screen of this size.
    static void Frame(Vector2 screen);
};

}  // namespace Engine::Gui
