#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework::Tool {
class LuaBattleTimelineHelp;
}

/// The scripts' orders to the battle scene: its two cameras, projections to the UI, shakes, the close-up switch and
/// the layout import (docs/shows.md). Those that need the battle scene or its cameras throw without them.
namespace GameFramework::Tool::LuaHelper {

/// The close-up darkening while the close-up camera is in use.
inline constexpr float kCloseUpLight = 0.85f;
inline constexpr int kSkillShakeLevel = 6;
inline constexpr int kShakeLevel = 3;

Engine::Handle<Engine::Camera> BattleCamera();
Engine::Handle<Engine::Camera> ShotCamera();
/// UI-root coordinates of a world point as the battle (or close-up) camera sees it.
float WorldToScreenPointX(const Engine::Vector3& worldPos, bool isBattleMainCamera);
float WorldToScreenPointY(const Engine::Vector3& worldPos, bool isBattleMainCamera);
void BattleShakeCamera(bool isSkill);
/// Only the x of the close-up follows the target.
void MoveToCloseUpCamera(Engine::Handle<Engine::Transform> actionTarget, bool isAtk, const Engine::Vector3& offset,
                         const Engine::Vector3& rotation);
void ResetToBattleMainCamera();
void LookAtPosition(Engine::Handle<Engine::Transform> transform, const Engine::Vector3& position);
void ImportBattleScene(const std::string& sceneName);
void BattleRegisterEvent();
Engine::Handle<LuaBattleTimelineHelp> AddLuaBattleTimelineHelp(Engine::Handle<Engine::SceneObject> target);

}  // namespace GameFramework::Tool::LuaHelper
