/*
 * Takes the main camera out of use for a holder and later puts back the tag and active state it
 * had. The state travels through the hold: recorded on taking, returned by `LetGo` on giving back.
 */
#include "client/camera/MainCameraHold.h"

#include "client/camera/CameraController.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

void MainCameraHold::TakeMainCamera(Taken what) {
    const Engine::Handle<Engine::Camera> camera = CameraController::Instance().mainCamera();
    if (!camera) return;
    Engine::SceneObject& owner = camera->Owner();
    // Recorded before the lines below change it, or giving back would restore the switched-off
    // state.
    Take({owner.Tag(), owner.ActiveSelf()});
    if (!OnTop()) return;
    owner.SetTag("Untagged");
    if (what == Taken::Camera) owner.SetActive(false);
}

void MainCameraHold::GiveBack() {
    if (!Held()) return GiveBackUnheld();
    // Empty when there is nothing to restore, and the camera is then left as it is.
    const std::optional<MainCameraSwitch> kept = LetGo();
    const Engine::Handle<Engine::Camera> camera =
        CameraController::HasInstance() ? CameraController::Instance().mainCamera() : nullptr;
    if (!kept || !camera) return;
    camera->Owner().SetTag(kept->tag);
    camera->Owner().SetActive(kept->active);
}

void MainCameraHold::GiveBackUnheld() {
    // Any remaining holder keeps the camera as it is.
    if (Holders().empty() && CameraController::HasInstance()) CameraController::Instance().SetMainCamera(true);
}

}  // namespace GameFramework
