#pragma once

#include <string>

#include "client/resources/manager/AssetRead.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/scenes/show/HiddenTimeline.h"

namespace GameFramework {

/// The hero unlock scene: plays an authored unlock timeline with the hero placed inside it at "commander"/"target".
/// The scripts choose the hero and the timeline before entering; the scene tells them each time a hero is placed,
/// and lights its set from a baked settings file. It reuses the show scene's fields, lightmaps and skin set-up.
class CharacterUnlock : public CharacterShow {
public:
    static constexpr std::string_view kSettingsPath = "Config/Config_Pack/UnlockCharacterSettings";
    static constexpr std::string_view kSetPath = "Prefabs/Scene/Unlock/Unlock_01";

    void SetLoadIds(int characterID, int timeLineId);
    void SetLoadingDetailType(int detail) override;
    void InitController() override;

    const std::string& TimeLinePath() const { return mTimeLinePath; }
    Engine::Handle<Engine::SceneObject> TimeLine() const { return m_timeLine; }

    /// The hero model beside a timeline: "_shell" parts become "_high_in".
    static std::string ModelPathOf(const std::string& timeLinePath);

protected:
    void OnEnterScene() override;
    void OnShowScene() override;
    void OnHideScene() override;
    void OnLeaveScene() override;
    void OnUpdateCharacterRotate() override {}
    void AddCharacter(int characterID, bool isEnterScene) override;
    void onShowCharacterLoaded(Engine::Handle<Engine::SceneObject> gb, int reqID) override;
    Engine::Handle<Engine::Transform> GetBodyTransform() override;
    void SetBodyPos(Engine::Handle<Engine::Transform> body) override;
    void onTimeLineLoaded(Engine::Handle<Engine::SceneObject> timeLine, int reqID) override;

    void UnlockSceneLoaded(Engine::Handle<Engine::SceneObject> instance, int reqID);
    void LoadTimeLine(int timeLineId);
    void ReadSettings();
    /// Ends the host's half of entering without a hero, so that a missing asset doesn't hold the loading screen.
    void EnterWithout(std::string_view what);

private:
    using Arrival = void (CharacterUnlock::*)(Engine::Handle<Engine::SceneObject>, int);
    /// A read's callback that hands its answer to `arrived` while the entry that asked lasts, and destroys it after.
    Hzn::Framework::Managers::ReadCallback<Engine::SceneObject> ForThisEntry(Arrival arrived);

    std::string mTimeLinePath;
    int m_loadingTimeLineID = 0;
    /// Left since the last entry: a set or timeline that answers now belongs to no entry.
    bool m_left = false;
    /// The hero's set has taken the main camera's place, which it takes again whenever it is shown.
    bool m_mainCameraOff = false;
    /// Where the timeline was playing when another scene was laid over the unlock.
    HiddenTimeline m_hiddenTimeline;
    /// Counts entries and leavings. A read left out over a leaving and the next entry would otherwise answer into that
    /// entry, and put the last entry's timeline or hero beside its own.
    int m_entry = 0;
};

}  // namespace GameFramework
