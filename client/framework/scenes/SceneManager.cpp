/*
 * Builds one controller per scene type under a common root, and passes frame updates to the loaded
 * ones. A switch marks a scene loaded just before it enters, and from then on the update loops
 * reach it, hidden or not.
 */
#include "client/framework/scenes/SceneManager.h"

#include <algorithm>

#include "client/camera/CameraController.h"
#include "client/framework/scenes/LoginScene.h"
#include "client/maincity/MainCityMgr.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/scenes/show/CharacterUnlock.h"
#include "client/scenes/show/TheTenLuckScene.h"
#include "client/world/OuterCityMgr.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

void SceneManager::OnInit() {
    m_sceneRoot = Engine::SceneObject::Create("SceneRoot", GetTransform());
    m_scenesAry = {};
    RegistScene<LoginScene>(SceneType::Login);
    RegistScene<MainCityMgr>(SceneType::MainCity);
    RegistScene<OuterCityMgr>(SceneType::OuterCity);
    RegistScene<CharacterShow>(SceneType::Character);
    RegistScene<BattleGround>(SceneType::Battle);
    RegistScene<CharacterUnlock>(SceneType::UnLockLord);
    RegistScene<TheTenLuckScene>(SceneType::TheTenLuck);
    CameraController::Instance().InitController();
}

void SceneManager::TearDown() {
    if (CameraController::HasInstance()) CameraController::Instance().RemoveController();
}

// InitController can use the root and the type, but GetSceneByType doesn't find the scene until it
// returns. The root stays inactive until EnterScene.
void SceneManager::Register(SceneType type, const ScenePointer& scene) {
    scene->rootObj = Engine::SceneObject::Create(ToString(type), m_sceneRoot->GetTransform());
    scene->rootTrn = scene->rootObj->GetTransform();
    scene->sceneType = type;
    scene->InitController();
    m_scenesAry.at(static_cast<size_t>(type)) = scene;
    scene->rootObj->SetActive(false);
}

std::shared_ptr<SceneBase> SceneManager::GetSceneByType(SceneType type) const {
    // SceneEnd equals the array's size, so it gives null.
    const auto index = static_cast<size_t>(type);
    return index < m_scenesAry.size() ? m_scenesAry[index] : nullptr;
}

std::vector<SceneManager::ScenePointer> SceneManager::LoadedScenes() const {
    std::vector<ScenePointer> scenes;
    for (const SceneType type : m_loadedTypes) {
        if (ScenePointer scene = GetSceneByType(type)) scenes.push_back(std::move(scene));
    }
    return scenes;
}

bool SceneManager::IsLoaded(SceneType type) const {
    return std::ranges::count(m_loadedTypes, type) > 0;
}

void SceneManager::MarkLoaded(SceneType type) {
    // City, map, then city again gives three entries here but two in m_loadedTypes, so the city
    // still updates once a frame.
    m_loadedScenes.push_back(type);
    if (std::ranges::count(m_loadedTypes, type) == 0) m_loadedTypes.push_back(type);
}

void SceneManager::OnEnterGame() {
    m_scriptsExcused = false;
    for (const ScenePointer& scene : m_scenesAry) {
        if (scene) scene->OnEnterGame();
    }
}

void SceneManager::OnReturnLogin() {
    m_scriptsExcused = false;
}

// Every loaded scene takes its step, whatever the step of another one throws (a script's callback from within it).
void SceneManager::OnUpdate() {
    // A pass of its own, because excusing the scripts may complete a leave or an entry and change
    // the loaded list; the updates then take a fresh copy.
    for (const ScenePointer& scene : LoadedScenes()) scene->ExcuseAbsentScripts();
    for (const ScenePointer& scene : LoadedScenes()) Engine::Log::Guard([&scene] { scene->Update(); });
}

void SceneManager::OnLateUpdate() {
    for (const ScenePointer& scene : LoadedScenes()) Engine::Log::Guard([&scene] { scene->LateUpdate(); });
}

void SceneManager::OnSceneTap(Engine::Handle<Engine::SceneObject> tapped) {
    // A switch sets curScene before the screen is covered, so a tap during it goes to the arriving
    // scene, perhaps before that has entered.
    if (curScene) curScene->OnSceneTap(tapped);
}

}  // namespace GameFramework
