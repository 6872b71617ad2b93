#pragma once

#include "client/framework/scenes/SceneType.h"

/// The banks and the ambience that come and go with each scene.
namespace Melvane::SceneBankManager {

/// When a switch to the scene begins.
void LoadBankByScene(GameFramework::SceneType newScene, GameFramework::SceneDetailLoadingType detailType);
/// When the scene has been left.
void UnloadBankByScene(GameFramework::SceneType lastScene, GameFramework::SceneDetailLoadingType detailType);

}  // namespace Melvane::SceneBankManager
