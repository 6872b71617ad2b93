#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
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

/// Does nothing for an object without an animator below it.
void InitCharacterAction(Engine::Handle<Engine::SceneObject> target);
/// Seconds; 0 without an animator, a controller or a clip of exactly that name.
float GetAnimtorCilpLenth(Engine::Handle<Engine::SceneObject> target, const std::string& name);

}  // namespace GameFramework::Tool::LuaHelper
