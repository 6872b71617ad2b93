#pragma once

#include <string>

#include "client/framework/events/Action.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Director;
}

namespace GameFramework::Tool {

/// Plays the timeline of the player on its object once from the start, calling back a chosen time before the end and
/// at the end, and rebinds the timeline's tracks to scene objects by name. Sits beside the player on a battle or show
/// object; the scripts hold it. There is no stop: while a play runs, further plays are ignored. A player stopped or
/// switched off before its end ends the play without calling back.
class LuaBattleTimelineHelp : public Engine::ScriptComponent {
public:
    /// Seconds of slack in the end checks.
    static constexpr double kTolerance = 0.001;

    void PlayTimeLine(Action callBack, Action surplusCallBack, float surplusTime);
    Engine::Handle<Engine::Director> GetPlayableDirector();
    /// Binds each output whose stream name contains "rebind_" to the object named after its first '_'; one with nothing
    /// after it keeps its binding.
    void ReBindingTrackObject();
    void ReBindingTrackObject(const std::string& name, Engine::Handle<Engine::Component> com);

    bool IsPlaying() const { return m_playIng; }

    void OnUpdate() override;

private:
    Engine::Handle<Engine::Director> m_playableDirector;
    bool m_playIng = false;
    float m_EndTime = 0;
    bool m_TriggerSurplus = false;
    float m_SurplusEndTime = 1;
    Action m_timeLineCallBack;
    Action m_timeLineSurplusCallBack;
    float m_deltaTime = 0;
};

}  // namespace GameFramework::Tool
