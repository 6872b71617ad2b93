/*
 * Makes one orthographic camera on first use and holds it in a file-wide handle; each later
 * framing call only moves it, so settings that the game has changed since stay as they are.
 */
#include "engine/gui/display/StageCamera.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine::Gui {
namespace {

/// World units before and behind the stage, for wrapped 3D objects.
constexpr float kReach = 30;

Handle<Camera> g_camera;

}  // namespace

Handle<Camera> StageCamera::Main() {
    return g_camera;
}

void StageCamera::Frame(Vector2 screen) {
    if (!g_camera) {
        const Handle<SceneObject> object = SceneObject::Create(std::string(kName));
        object->SetSurvivesSceneLoad(true);
        object->SetLayer(Layers::kUi);
        object->AddComponent<StageCamera>();
        g_camera = object->AddComponent<Camera>();
        g_camera->SetDepth(kDepth);
        g_camera->SetCullingMask(static_cast<int>(Layers::Bit(Layers::kUi)));
        g_camera->SetClearMode(ClearMode::Depth);
        g_camera->SetOrthographic(true);
        g_camera->SetOrthographicSize(kStageHeight / 2);
        g_camera->SetNearClip(-kReach);
        g_camera->SetFarClip(kReach);
        g_camera->SetSortsByOrderFirst(true);
    }
    // Half the view's width to the right and half its height down: a 1920 by 1080 screen gives
    // about (8.89, -5, 0), with 5 as the orthographic size.
    g_camera->GetTransform().SetLocalPosition(Vector3(screen.x / screen.y, -1, 0) * kStageHeight / 2.0f);
}

}  // namespace Engine::Gui
