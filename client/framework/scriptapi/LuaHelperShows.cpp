/*
 * Relays script orders to the show scenes. Orders for the character, unlock and ten-draw scenes
 * look their controller up afresh on each call and throw without it; lord show orders work on a
 * handle that InitLordShowBg gave out and throw when it is empty. The camp show is a singleton,
 * and the two animator helpers do nothing or return 0 when they find no animator.
 */
#include "client/framework/scriptapi/LuaHelperShows.h"

#include <cmath>
#include <stdexcept>

#include "client/framework/boot/Debug.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/scenes/show/CampShow.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/scenes/show/CharacterUnlock.h"
#include "client/scenes/show/LordShow.h"
#include "client/scenes/show/TheTenLuckScene.h"
#include "engine/motion/Animator.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Tool::LuaHelper {

namespace {

// Finds the controller of a scene by type, treating a missing scene manager like a missing scene.
// The reference does not keep the scene alive, since the shared pointer ends here, so use it
// within the call and do not store it. `what` only words the error: "the unlock" gives "the unlock
// scene is missing".
template <class T>
T& SceneOf(SceneType type, std::string_view what) {
    const Engine::Handle<SceneManager> manager = SceneManager::Instance();
    const std::shared_ptr<T> scene = manager ? manager->GetSceneByType<T>(type) : nullptr;
    if (!scene) throw std::runtime_error(std::string(what) + " scene is missing");
    return *scene;
}

CharacterShow& Show() {
    return SceneOf<CharacterShow>(SceneType::Character, "the character show");
}

TheTenLuckScene& TenLuck() {
    return SceneOf<TheTenLuckScene>(SceneType::TheTenLuck, "the ten-draw");
}

// Null for an empty target as well as for one without an animator, so callers need a single test.
Engine::Handle<Engine::Animator> FirstAnimator(const Engine::Handle<Engine::SceneObject>& target) {
    return target ? target->GetComponentInChildren<Engine::Animator>() : nullptr;
}

}  // namespace

void SetCharacterShow(int characterID, bool charactorChange) {
    Show().SetCharacterShow(characterID, charactorChange);
}

void SetCharacterBGShow(const std::string& bgIndex, const std::string& ambientColor, const Engine::Vector3& rotation) {
    Show().SetCharacterBGShow(bgIndex, ambientColor, rotation);
}

void SetCharacterRotatePosition(const Engine::Vector2& pos) {
    // Fetched before the number is checked, so a missing scene throws even for a bad position.
    CharacterShow& show = Show();
    // A finger at no number would turn the hero to NaN, whose spring back then never ends; -1 is "no finger".
    if (!std::isfinite(pos.x)) {
        // Written over the last position instead of just returning, because an earlier finger
        // position would otherwise stay in force.
        show.SetCharacterRotateLastPos({-1, 0});
        Debug::LogWarningFormat(
            "LuaHelper.SetCharacterRotatePosition: {0} is no finger position; the turn stays unarmed", pos.x);
        return;
    }
    show.SetCharacterRotateLastPos(pos);
}
void PlayTimeLine() {
    Show().PlayTimeLine();
}
void MoveToScreen(int state) {
    Show().MoveToScreen(state);
}
void MoveToScreenInSubView(int state) {
    Show().MoveToScreenInSubView(state);
}
void OnInitCameraPos(bool centerOrLeft) {
    Show().OnInitCameraPos(centerOrLeft);
}

void SetScalceConfig(float pcy, float ly, float pd, const Engine::Vector3& scp, const Engine::Vector3& slp,
                     const Engine::Vector3& icp, const Engine::Vector3& ilp, float fieldView) {
    Show().SetScalceConfig(pcy, ly, pd, scp, slp, icp, ilp, fieldView);
}

void DoScale(float move) {
    Show().DoScale(move);
}
void EnableCharacterCamera(bool enable) {
    Show().EnableCamera(enable);
}
Engine::Vector2 GetCharacterCenterPosition() {
    return Show().GetCharacterCenterPosition();
}
void PlayUpAction() {
    Show().PlayUpAction();
}
void OnCloseCharacterUI() {
    Show().OnCloseShowUI();
}

// The controller must already exist, and the ids have to be set before the scene is entered, which
// is when it loads them.
void SetUnLockCharacterShow(int characterID, int timeLineId) {
    SceneOf<CharacterUnlock>(SceneType::UnLockLord, "the unlock").SetLoadIds(characterID, timeLineId);
}

void TheTenLuckCameraActive(bool isActive) {
    TenLuck().EnableCamera(isActive);
}
void TheTenLuckPlayTimeLine(Engine::Delegate<void(bool)> callBack, float surplusTime) {
    TenLuck().PlayTimeLine(std::move(callBack), surplusTime);
}
void TheTenLuckSkipTimeLine(bool isSkip) {
    TenLuck().SkipTimeline(isSkip);
}
void TheTenLuckBackToOriCamera() {
    TenLuck().BackToOriCamera();
}
void TheTenLuckSetCameraBrainActive(bool active) {
    TenLuck().SetCameraBrainActive(active);
}

namespace {

// The scripts hold the handle between calls, so the display may be gone by the next one; testing
// here turns that into an error with a message instead of a null dereference.
LordShow& Lord(const Engine::Handle<LordShow>& show) {
    if (!show) throw std::runtime_error("the lord show is missing or has been destroyed");
    return *show;
}

}  // namespace

Engine::Handle<LordShow> InitLordShowBg(Engine::Handle<Engine::SceneObject> rootObject,
                                        Engine::Handle<Engine::SceneObject> bgObject,
                                        Engine::Handle<Engine::SceneObject> lightObject) {
    if (!rootObject) throw std::runtime_error("InitLordShowBg: no root object");
    // Added without looking for an existing one, so a second call on the same root gives a second
    // LordShow with its own handle.
    const Engine::Handle<LordShow> show = rootObject->AddComponent<LordShow>();
    show->InitLordShowBg(bgObject, lightObject);
    return show;
}

void SetShowCharacter(Engine::Handle<LordShow> pLordShow, Engine::Handle<Engine::SceneObject> characterObject,
                      bool isLordShow, bool isPlayWalk) {
    Lord(pLordShow).SetShowCharacter(characterObject, isLordShow, isPlayWalk);
}

void EnableLordCamera(Engine::Handle<LordShow> pLordShow, bool enable) {
    Lord(pLordShow).EnableCamera(enable);
}
void ClearCharacter(Engine::Handle<LordShow> pLordShow) {
    Lord(pLordShow).ClearCharacter();
}
void DisposeLordShow(Engine::Handle<LordShow> pLordShow) {
    Lord(pLordShow).Dispose();
}

void ShowCamp(const std::string& root, const std::string& path, const std::string& soliderPath) {
    // Scripts mark a missing soldier with an empty text, which becomes nullopt here; other texts
    // are passed on unchanged.
    CampShow::Instance()->InitCampShow(root, path, soliderPath.empty() ? std::nullopt : std::optional(soliderPath));
}

void SetCampShowLoadStop(bool stop) {
    CampShow::Instance()->SetCampShowLoadStop(stop);
}

void InitCharacterAction(Engine::Handle<Engine::SceneObject> target) {
    const Engine::Handle<Engine::Animator> animator = FirstAnimator(target);
    if (!animator) return;
    // The component goes on the target itself, even if the animator sits further down, and one
    // that is already there is reused and initialised again. The target cannot be empty here, as
    // FirstAnimator would have returned null.
    target->GetOrAddComponent<CharacterAction>()->Init(animator, nullptr);
}

float GetAnimtorCilpLenth(Engine::Handle<Engine::SceneObject> target, const std::string& name) {
    const Engine::Handle<Engine::Animator> animator = FirstAnimator(target);
    if (!animator || !animator->Controller()) return 0;
    const std::shared_ptr<Engine::AnimationClip> clip = animator->Controller()->FindClip(name);
    return clip ? clip->Length() : 0;
}

}  // namespace GameFramework::Tool::LuaHelper
