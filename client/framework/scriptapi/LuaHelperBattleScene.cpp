/*
 * Carries out the scripts' battle orders on a scene that is looked up afresh at each use, so no
 * camera or scene is kept between calls. `Battle` finds the scene, the two camera getters read
 * from it, and `Need` turns an empty camera handle into an exception that names the camera.
 * Projection, shake and the close-up switch are built on these. The switch is a pair:
 * `MoveToCloseUpCamera` is undone by `ResetToBattleMainCamera`.
 */
#include "client/framework/scriptapi/LuaHelperBattleScene.h"

#include <stdexcept>

#include "client/camera/ShakeCamera.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/battle/BattleLightControl.h"
#include "client/scenes/battle/LuaBattleTimelineHelp.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

namespace GameFramework::Tool::LuaHelper {

namespace {

// The shared pointer is let go on return, so the reference is good only while something else keeps
// the scene. Use it within the call and don't store it. A missing manager ends in the same
// exception as a missing scene.
BattleGround& Battle() {
    const Engine::Handle<SceneManager> manager = SceneManager::Instance();
    const std::shared_ptr<BattleGround> scene =
        manager ? manager->GetSceneByType<BattleGround>(SceneType::Battle) : nullptr;
    if (!scene) throw std::runtime_error("the battle scene is missing");
    return *scene;
}

Engine::Camera& Need(const Engine::Handle<Engine::Camera>& camera, std::string_view which) {
    if (!camera) throw std::runtime_error(std::string("the battle has no ") + std::string(which) + " camera");
    return *camera;
}

// The depth in `screen.z` is dropped, so the result doesn't tell how far the point lies from the
// camera.
Engine::Vector2 ToUi(const Engine::Vector3& worldPos, bool isBattleMainCamera) {
    Engine::Camera& camera = isBattleMainCamera ? Need(BattleCamera(), "main") : Need(ShotCamera(), "close-up");
    const Engine::Vector3 screen = camera.WorldToScreenPoint(worldPos);
    // Turns y over: on a screen 1080 high, a y of 200 becomes 880.
    const Engine::Vector2 flipped(screen.x, static_cast<float>(Engine::Screen::Height()) - screen.y);
    // Without a UI root there is nothing to convert into, and the flipped screen point is returned
    // as it is.
    return Engine::Gui::Root::Exists() ? Engine::Gui::Root::Instance().GlobalToLocal(flipped) : flipped;
}

// The light control sits on the close-up camera's own object and is added at first use.
Engine::Handle<BattleLightControl> LightControl() {
    return Need(ShotCamera(), "close-up").Owner().GetOrAddComponent<BattleLightControl>();
}

}  // namespace

Engine::Handle<Engine::Camera> BattleCamera() {
    return Battle().BattleCamera();
}
Engine::Handle<Engine::Camera> ShotCamera() {
    return Battle().ShotCamera();
}

// Projects the whole point and keeps one axis. X and Y asked for separately match only if the
// camera stands still in between.
float WorldToScreenPointX(const Engine::Vector3& worldPos, bool isBattleMainCamera) {
    return ToUi(worldPos, isBattleMainCamera).x;
}

float WorldToScreenPointY(const Engine::Vector3& worldPos, bool isBattleMainCamera) {
    return ToUi(worldPos, isBattleMainCamera).y;
}

// Both cameras are fetched before either is touched, so a missing one throws before a shake
// starts. Both shake, so the effect shows whichever is enabled.
void BattleShakeCamera(bool isSkill) {
    Engine::Camera& main = Need(BattleCamera(), "main");
    Engine::Camera& shot = Need(ShotCamera(), "close-up");
    const auto mainShake = main.Owner().GetOrAddComponent<ShakeCamera>();
    const auto shotShake = shot.Owner().GetOrAddComponent<ShakeCamera>();
    const int level = isSkill ? kSkillShakeLevel : kShakeLevel;
    mainShake->shakeLevel = level;
    shotShake->shakeLevel = level;
    mainShake->SetEnabled(true);
    shotShake->SetEnabled(true);
}

void MoveToCloseUpCamera(Engine::Handle<Engine::Transform> actionTarget, bool /*isAtk*/, const Engine::Vector3& offset,
                         const Engine::Vector3& rotation) {
    if (!actionTarget) throw std::runtime_error("MoveToCloseUpCamera: no target");
    Engine::Camera& shot = Need(ShotCamera(), "close-up");
    Engine::Camera& main = Need(BattleCamera(), "main");
    Engine::Transform& transform = shot.GetTransform();
    // With the target at x 12 and an offset of (3, 5, -8), the camera goes to (15, 5, -8): y and z
    // are world coordinates, not distances from the target.
    transform.SetPosition({actionTarget->Position().x + offset.x, offset.y, offset.z});
    transform.SetEulerAngles(rotation);
    shot.SetEnabled(true);
    main.SetEnabled(false);
    LightControl()->battleLightControl = kCloseUpLight;
}

// Leaves the close-up camera's position and angles as they are, since the next
// `MoveToCloseUpCamera` sets both anew.
void ResetToBattleMainCamera() {
    LightControl()->battleLightControl = 0;
    Need(ShotCamera(), "close-up").SetEnabled(false);
    Need(BattleCamera(), "main").SetEnabled(true);
}

void LookAtPosition(Engine::Handle<Engine::Transform> transform, const Engine::Vector3& position) {
    if (!transform) throw std::runtime_error("LookAtPosition: no transform");
    transform->LookAt(position);
}

void ImportBattleScene(const std::string& sceneName) {
    Battle().ImportBattleScene(sceneName);
}
void BattleRegisterEvent() {
    Battle().RegisterEvent();
}

Engine::Handle<LuaBattleTimelineHelp> AddLuaBattleTimelineHelp(Engine::Handle<Engine::SceneObject> target) {
    if (!target) throw std::runtime_error("AddLuaBattleTimelineHelp: no target");
    return target->GetOrAddComponent<LuaBattleTimelineHelp>();
}

}  // namespace GameFramework::Tool::LuaHelper
