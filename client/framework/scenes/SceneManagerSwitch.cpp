// A scene switch, step by step: cover the screen, leave or hide, free memory, enter, uncover.
#include <algorithm>
#include <utility>

#include "client/audio/MusicManager.h"
#include "client/audio/SceneBankManager.h"
#include "client/data/tables/LoadingDataMgr.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/resources/manager/UIResCollector.h"
#include "client/ui/loading/LoadingBase.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/system/Memory.h"

namespace GameFramework {
namespace {

/// A scene that came without a loading window goes without one too, except for the login screen.
bool NeedsLoadingWindow(const SceneBase* oldScene, const SceneBase& newScene) {
    if (newScene.isFastSwitchIn() || newScene.sceneDetailLoadingType < 0) return false;
    return !oldScene || oldScene->sceneDetailLoadingType >= 0 || oldScene->sceneType == SceneType::Login;
}

/// The new scene's, unless the old one's has the higher priority. None, after a line in the log, when the table lacks
/// the new scene's.
std::shared_ptr<const Data::LoadingConfigDataVO> ChooseLoadingConfig(const SceneBase* oldScene,
                                                                     const SceneBase& newScene) {
    const auto table = DataManager::Instance()->loadingDataMgr;
    const auto entering = table ? table->GetLoadingConfig(newScene.sceneDetailLoadingType, /*enter=*/true) : nullptr;
    if (!entering || !oldScene || oldScene->sceneDetailLoadingType < 0) return entering;

    const auto leaving = table->GetLoadingConfig(oldScene->sceneDetailLoadingType, /*enter=*/false);
    return leaving && leaving->scene_priority > entering->scene_priority ? leaving : entering;
}

SceneDetailLoadingType DetailOf(const std::shared_ptr<SceneBase>& scene) {
    return scene ? static_cast<SceneDetailLoadingType>(scene->sceneDetailLoadingType) : SceneDetailLoadingType::None;
}

}  // namespace

void SceneManager::SwitchScene(SceneType type, LoadSceneMode mode, int detail) {
    Debug::LogWarningFormat("SwitchScene    sceneType:{0}   loadSceneMode:{1}   exParams:{2}", ToString(type),
                            ToString(mode), detail);
    gameManager()->m_gameState = GAME_STATE::GAMING;
    if (const auto& player = dataManager()->m_playerData) player->CurrentSceneName = ToString(type);
    if (curScene && curScene->isLoading) return;

    lastScene = curScene;
    const ScenePointer scene = GetSceneByType(type);
    if (!scene) return;
    // The scene beneath the one entered last hides first. The scripts that hear of it may switch, and then this switch
    // comes too late.
    HidePendingScene();
    if (IsSwitching()) return;

    lastScene = curScene;
    ++m_switches;
    // Hidden, or laid over itself, which hides it first: it holds its banks already.
    const bool showsAgain = IsHidden(*scene) || (scene == curScene && mode != LoadSceneMode::Single);
    curScene = scene;
    m_loadSceneMode = mode;
    scene->isLoading = true;
    scene->SetLoadingDetailType(detail);
    if (!showsAgain) Melvane::SceneBankManager::LoadBankByScene(type, DetailOf(scene));
    SwitchLoadingUI(lastScene, scene, {this, &SceneManager::OnScreenCovered});
}

bool SceneManager::IsHidden(const SceneBase& scene) const {
    return scene.sceneHided && !scene.BSceneShowed() && IsLoaded(scene.sceneType);
}

void SceneManager::AfterSwitch(Action action) {
    if (!IsSwitching()) return action();
    m_afterSwitch = std::move(action);
}

void SceneManager::BackMainScene() {
    const bool worldIsLoaded = std::ranges::count(m_loadedScenes, SceneType::OuterCity) > 0;
    SwitchScene(worldIsLoaded ? SceneType::OuterCity : SceneType::MainCity);
}

void SceneManager::UnloadCurScene() {
    // As a switch is: asked for while the scenes left for another, the top one was asked to leave twice and the one
    // beneath was shown, while the switch asked for first never ended.
    if (!curScene || IsSwitching() || m_loadedScenes.size() < 2) return;
    HidePendingScene();
    if (IsSwitching() || m_loadedScenes.size() < 2) return;

    const auto pop = [this] {
        const SceneType type = m_loadedScenes.back();
        m_loadedScenes.pop_back();
        return GetSceneByType(type);
    };
    ++m_switches;
    const ScenePointer unloaded = pop();
    // The sound's rules read the detail type that the scene being left was entered with. The scene before the last
    // switch may be another, here the one beneath: the city taken away from over the map kept its ambience playing on
    // the map, and its banks held, once more each time.
    Melvane::SceneBankManager::UnloadBankByScene(curScene->sceneType, DetailOf(unloaded));
    curScene = pop();
    if (!IsHidden(*curScene)) Melvane::SceneBankManager::LoadBankByScene(curScene->sceneType, DetailOf(curScene));
    SwitchLoadingUI(unloaded, curScene,
                    {this, [this, unloaded] {
                         unloaded->LeaveScene({this, &SceneManager::UnloadCurSceneComplete}, /*hide=*/false);
                     }});
}

void SceneManager::SwitchLoadingUI(const ScenePointer& oldScene, const ScenePointer& newScene,
                                   const Action& onCovered) {
    const auto stageCamera = Engine::Gui::StageCamera::Main();
    if (stageCamera && lastScene && !lastScene->sceneDelayHided) {
        stageCamera->SetClearMode(Engine::ClearMode::Color);
        stageCamera->SetBackgroundColor(Engine::Color::Black());
    }
    if (!NeedsLoadingWindow(oldScene.get(), *newScene)) return onCovered();
    const auto config = ChooseLoadingConfig(oldScene.get(), *newScene);
    if (!config) return onCovered();

    const auto screen = uiManager()->StartLoading(config->sceneLoadingType, config->uiPackageName, onCovered, false);
    screen->SetBackGround(config->bgUrls);
    screen->SetLoadingTitle(config->strTips);
}

void SceneManager::OnScreenCovered() {
    if (m_loadSceneMode == LoadSceneMode::Single || !lastScene) {
        LeaveAllScenes();
    } else if (m_loadSceneMode == LoadSceneMode::AdditiveThenLeave && lastScene != curScene) {
        AdditiveSceneComplete(lastScene);
    } else {
        // A scene laid over itself hides first, whatever the mode: entered first, it would be built a second time while
        // up, and then hidden beneath nothing.
        lastScene->LeaveScene({this, &SceneManager::HideSceneComplete}, /*hide=*/true);
    }
}

void SceneManager::LeaveAllScenes() {
    const std::vector<ScenePointer> scenes = LoadedScenes();
    for (const ScenePointer& scene : scenes) {
        const bool showsAgain = scene == curScene && scene != scenes.back() && scene->leavedScene();
        if (showsAgain) {
            // It stays, and keeps its sound banks.
            m_lastSceneType = scene->sceneType;
        } else {
            scene->LeaveScene({this, &SceneManager::LeaveSceneComplete}, /*hide=*/false);
        }
    }
    // Only now: scripts may answer at once, and a hidden scene counts as left until it has been asked again.
    m_awaitingLeaves = true;
    EnterOnceAllHaveLeft();
}

void SceneManager::LeaveSceneComplete(ScenePointer scene) {
    m_lastSceneType = scene->sceneType;
    // Its own detail type, as on taking the top scene away: a city that lay hidden under a show or the map, left by a
    // switch elsewhere, would be asked with theirs.
    Melvane::SceneBankManager::UnloadBankByScene(scene->sceneType, DetailOf(scene));
    EnterOnceAllHaveLeft();
}

void SceneManager::EnterOnceAllHaveLeft() {
    if (!m_awaitingLeaves || !std::ranges::all_of(LoadedScenes(), &SceneBase::leavedScene)) return;
    m_awaitingLeaves = false;
    m_loadedTypes.clear();
    m_loadedScenes.clear();

    if (curScene->isFastSwitchIn()) return ClearMemoryComplete();
    // Every scene of the game has gone, and the login screen has yet to come: the context holds little but the
    // loading window's pictures.
    const bool returnsToLogin = lastScene && curScene->sceneType == SceneType::Login;
    gameManager()->ClearMemory({this, &SceneManager::ClearMemoryComplete}, returnsToLogin);
}

void SceneManager::HideSceneComplete(ScenePointer /*scene*/) {
    gameManager()->ClearMemory({this, &SceneManager::ClearMemoryComplete});
}

void SceneManager::UnloadCurSceneComplete(ScenePointer scene) {
    // It has left, though it may also have stood beneath, laid over again since: asked to leave by a later switch, it
    // would leave twice.
    std::erase(m_loadedScenes, scene->sceneType);
    m_loadedTypes.clear();
    for (auto type = m_loadedScenes.rbegin(); type != m_loadedScenes.rend(); ++type) {
        if (std::ranges::count(m_loadedTypes, *type) == 0) m_loadedTypes.push_back(*type);
    }
    gameManager()->ClearMemory({this, &SceneManager::ClearMemoryComplete});
}

void SceneManager::ClearMemoryComplete() {
    MarkLoaded(curScene->sceneType);
    curScene->EnterScene({this, &SceneManager::EnterSceneComplete}, m_loadSceneMode);
}

void SceneManager::AdditiveSceneComplete(ScenePointer previous) {
    MarkLoaded(curScene->sceneType);
    const Action onEntered(this, [this, previous] {
        // Before the scripts hear of the arrival, so that a switch they ask for on hearing it hides it first.
        m_hidePending = previous;
        EnterSceneComplete();
        UIResCollector::Instance()->DelayCall({this, &SceneManager::HidePendingScene});
    });
    curScene->EnterScene(onEntered, m_loadSceneMode);
}

void SceneManager::HidePendingScene() {
    const ScenePointer previous = std::exchange(m_hidePending, nullptr);
    if (!previous) return;
    const SceneBase::LeaveCallback onHidden(this, [this](const ScenePointer&) {
        if (!curScene->isFastSwitchIn()) gameManager()->ClearMemory();
    });
    previous->LeaveScene(onHidden, /*hide=*/true);
}

void SceneManager::EnterSceneComplete() {
    const std::uint32_t entered = m_switches;
    if (const auto stageCamera = Engine::Gui::StageCamera::Main()) stageCamera->SetClearMode(Engine::ClearMode::Depth);
    Melvane::MusicManager::Instance().PlayMusicByScene(curScene->sceneType, DetailOf(lastScene));
    // A script that fails to hear must not keep the loading window up for good, nor lose a return to login that waits
    // for this switch's end.
    Util::TellScripts(LuaEventConst::SCENE_CHANGE, curScene->sceneType);
    // A switch that the scripts asked for on hearing it, or on hearing what the scene does as the window goes (the
    // city's zoom ends there), has the loading window and the end now: this scene's would come to the next one, once
    // before it had even entered, and stop the window before that had covered the screen.
    if (m_switches != entered) return;
    curScene->PreLoadingEnd();
    if (m_switches != entered) return;
    uiManager()->StopLoading({this, [this, entered] { OnLoadingEnd(entered); }});
}

void SceneManager::OnLoadingEnd(std::uint32_t entered) {
    // A switch taken since, while the window went, ends on its own.
    if (m_switches != entered) return;
    if (curScene) Engine::Log::Guard([this] { curScene->LoadingEnd(); });
    // The pictures that the scene before last left, and this one did not take, will not be wanted soon.
    Engine::Texture::AgeSpareStorage();
    // The load's own buffers (bundle bytes, decoded pictures already on the GPU) are freed by now.
    Engine::Memory::ReleaseFreed();
    // Last, as it may switch again.
    if (const Action waiting = std::exchange(m_afterSwitch, nullptr)) waiting();
}

}  // namespace GameFramework
