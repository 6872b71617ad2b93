#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/framework/boot/Manager.h"
#include "client/framework/scenes/SceneBase.h"

namespace GameFramework {

/// Owns the scene controllers and switches between them. A switch covers the screen, makes the old scenes leave or
/// hide, frees memory, makes the new one enter and uncovers the screen; each step waits for the one before.
///
/// Spread over SceneManager.cpp and SceneManagerSwitch.cpp (the switch).
class SceneManager : public Manager {
public:
    static Engine::Handle<SceneManager> Instance() { return sceneManager(); }

    /// Makes a controller, and an inactive root object for it, in place of any that the type had.
    template <class T>
    std::shared_ptr<T> RegistScene(SceneType type) {
        auto scene = std::make_shared<T>();
        Register(type, scene);
        return scene;
    }

    /// Null for a type without a controller.
    std::shared_ptr<SceneBase> GetSceneByType(SceneType type) const;

    /// Throws `std::bad_cast` when the controller is of another class.
    template <class T>
    std::shared_ptr<T> GetSceneByType(SceneType type) const {
        const std::shared_ptr<SceneBase> scene = GetSceneByType(type);
        return scene ? std::shared_ptr<T>(scene, &dynamic_cast<T&>(*scene)) : nullptr;
    }

    /// From just before the scene enters until it has left: hidden beneath another counts, and so does leaving.
    bool IsLoaded(SceneType type) const;
    /// Hidden beneath another scene: it holds what it took on entering, sound banks among them, until it leaves.
    bool IsHidden(const SceneBase& scene) const;
    /// The scene that left last; `SceneEnd` before any has.
    SceneType GetLastSceneType() const { return m_lastSceneType; }

    /// Ignored while another switch is under way, and for a type without a controller.
    void SwitchScene(SceneType type, LoadSceneMode mode = LoadSceneMode::Single, int detail = kDefaultLoadingDetail);
    /// From an accepted switch until its scene has entered, when any other switch is ignored.
    bool IsSwitching() const { return curScene && curScene->isLoading; }
    /// Runs `action` once the switch under way is over and its loading window gone, or at once when none is. One waits
    /// at a time: a later call takes the place of one still waiting.
    void AfterSwitch(Action action);
    /// The game is ending, as at a return to login: the scenes no longer wait for the scripts' half of an arrival or a
    /// leave, which scripts that wait for a server that has gone would never give. Until the game has ended.
    void ExcuseScripts() { m_scriptsExcused = true; }
    bool ScriptsExcused() const { return m_scriptsExcused; }
    /// Switches to the world map when that is loaded, else to the main city.
    void BackMainScene();
    /// Leaves the scene that was entered additively and shows the one beneath, if there is one. Ignored while another
    /// switch is under way.
    void UnloadCurScene();

    void OnSceneTap(Engine::Handle<Engine::SceneObject> tapped);
    void TearDown();

    void OnInit() override;
    void OnEnterGame() override;
    void OnReturnLogin() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    /// The parent of every scene's root; empty before `OnInit`.
    Engine::Handle<Engine::SceneObject> m_sceneRoot;
    /// The scene that is entering or has entered last, and the one that was so before the latest switch.
    std::shared_ptr<SceneBase> curScene;
    std::shared_ptr<SceneBase> lastScene;

private:
    using ScenePointer = std::shared_ptr<SceneBase>;

    void Register(SceneType type, const ScenePointer& scene);
    /// A copy, since what is done with one scene may change the list.
    std::vector<ScenePointer> LoadedScenes() const;
    void MarkLoaded(SceneType type);

    // The steps of a switch, in their order.
    void SwitchLoadingUI(const ScenePointer& oldScene, const ScenePointer& newScene, const Action& onCovered);
    void OnScreenCovered();
    void LeaveAllScenes();
    void LeaveSceneComplete(ScenePointer scene);
    void EnterOnceAllHaveLeft();
    void HideSceneComplete(ScenePointer scene);
    void UnloadCurSceneComplete(ScenePointer scene);
    void ClearMemoryComplete();
    void AdditiveSceneComplete(ScenePointer previous);
    /// The scene beneath one entered with `AdditiveThenLeave` hides a frame later, or as soon as another switch starts.
    void HidePendingScene();
    void EnterSceneComplete();
    /// `entered` is the count of switches when the scene had entered.
    void OnLoadingEnd(std::uint32_t entered);

    std::array<ScenePointer, static_cast<size_t>(SceneType::SceneEnd)> m_scenesAry;
    /// The scenes in the order they entered, the latest last; one may be in it twice.
    std::vector<SceneType> m_loadedScenes;
    /// The same without repeats.
    std::vector<SceneType> m_loadedTypes;
    LoadSceneMode m_loadSceneMode = LoadSceneMode::Single;
    SceneType m_lastSceneType = SceneType::SceneEnd;
    /// Every loaded scene has been asked to leave, and the new one waits for the last of them.
    bool m_awaitingLeaves = false;
    /// Accepted switches and unloads, wrapping; a step that waited for a later frame knows by it whether it is still
    /// the switch under way.
    std::uint32_t m_switches = 0;
    ScenePointer m_hidePending;
    Action m_afterSwitch;
    bool m_scriptsExcused = false;
};

}  // namespace GameFramework
