#pragma once

#include <string>
#include <vector>

#include "client/framework/events/Action.h"

/// The scripts' side of a scene switch; docs/scripts.md has the sequence.
namespace GameFramework::Tool::LuaHelper {

/// The numbers are a `SceneType`, a `LoadSceneMode` and a `SceneDetailLoadingType`.
void SwitchScene(int sceneType);
void SwitchScene(int sceneType, int loadSceneMode);
void SwitchScene(int sceneType, int loadSceneMode, int exParams);
void UnloadCurScene();

/// Reaches the entering scene only while the scripts hear `SCENE_PRE_ENTER`.
void LuaSceneInitData(const std::vector<std::string>& data);
void LuaLeaveSceneComplete();
void LuaEnterSceneComplete();

/// Covers the screen with the transition window, and calls back once it is covered. Throws when the loading table has
/// no row for it.
void TransitionIn(Action callback, bool autoOut);
/// Closes the loading or transition window and calls back; at once when none is showing.
void TransitionOut(Action callback);

}  // namespace GameFramework::Tool::LuaHelper
