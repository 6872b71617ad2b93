#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {
class LordShow;
}

/// The scripts' orders to the show scenes: hero display, unlock, lord and camp shows, ten-draw (docs/shows.md).
/// Those for a scene throw when its controller is missing, as the scripts expect an error then.
namespace GameFramework::Tool::LuaHelper {

void SetCharacterShow(int characterID, bool charactorChange);
void SetCharacterBGShow(const std::string& bgIndex, const std::string& ambientColor, const Engine::Vector3& rotation);
void SetCharacterRotatePosition(const Engine::Vector2& pos);
void PlayTimeLine();
void MoveToScreen(int state);
void MoveToScreenInSubView(int state);
void OnInitCameraPos(bool centerOrLeft);
void SetScalceConfig(float pcy, float ly, float pd, const Engine::Vector3& scp, const Engine::Vector3& slp,
                     const Engine::Vector3& icp, const Engine::Vector3& ilp, float fieldView);
void DoScale(float move);
void EnableCharacterCamera(bool enable);
Engine::Vector2 GetCharacterCenterPosition();
void PlayUpAction();
void OnCloseCharacterUI();

/// The hero and timeline that the unlock scene loads when it is entered.
void SetUnLockCharacterShow(int characterID, int timeLineId);

void TheTenLuckCameraActive(bool isActive);
/// The callback is due `surplusTime` real seconds before the end, with false; a skip calls it with its flag instead.
void TheTenLuckPlayTimeLine(Engine::Delegate<void(bool)> callBack, float surplusTime);
void TheTenLuckSkipTimeLine(bool isSkip);
void TheTenLuckBackToOriCamera();
void TheTenLuckSetCameraBrainActive(bool active);

/// A new lord display on `rootObject`, which the scripts keep and pass back.
Engine::Handle<LordShow> InitLordShowBg(Engine::Handle<Engine::SceneObject> rootObject,
                                        Engine::Handle<Engine::SceneObject> bgObject,
                                        Engine::Handle<Engine::SceneObject> lightObject);
void SetShowCharacter(Engine::Handle<LordShow> pLordShow, Engine::Handle<Engine::SceneObject> characterObject,
                      bool isLordShow, bool isPlayWalk);
void EnableLordCamera(Engine::Handle<LordShow> pLordShow, bool enable);
void ClearCharacter(Engine::Handle<LordShow> pLordShow);
void DisposeLordShow(Engine::Handle<LordShow> pLordShow);

/// A soldier path that is empty shows the camp without one.
void ShowCamp(const std::string& root, const std::string& path, const std::string& soliderPath);
void SetCampShowLoadStop(bool stop);

/// Does nothing for an object without an animator below it.
void InitCharacterAction(Engine::Handle<Engine::SceneObject> target);
/// Seconds; 0 without an animator, a controller or a clip of exactly that name.
float GetAnimtorCilpLenth(Engine::Handle<Engine::SceneObject> target, const std::string& name);

}  // namespace GameFramework::Tool::LuaHelper
