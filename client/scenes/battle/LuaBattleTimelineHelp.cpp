#include "client/scenes/battle/LuaBattleTimelineHelp.h"

#include "engine/base/Time.h"
#include "engine/motion/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Tool {

const Engine::ComponentClass<LuaBattleTimelineHelp> kRegistered;

Engine::Handle<Engine::Director> LuaBattleTimelineHelp::GetPlayableDirector() {
    if (!m_playableDirector) m_playableDirector = GetComponent<Engine::Director>();
    return m_playableDirector;
}

void LuaBattleTimelineHelp::PlayTimeLine(Action callBack, Action surplusCallBack, float surplusTime) {
    if (m_playIng) return;
    const Engine::Handle<Engine::Director> director = GetPlayableDirector();
    if (!director) throw std::runtime_error("LuaBattleTimelineHelp: no timeline player on " + Name());
    m_playIng = true;
    m_TriggerSurplus = false;
    m_deltaTime = 0;
    m_EndTime = static_cast<float>(director->Duration());
    m_SurplusEndTime = m_EndTime - surplusTime;
    m_timeLineCallBack = std::move(callBack);
    m_timeLineSurplusCallBack = std::move(surplusCallBack);
    director->unscaled = false;
    director->SetTime(0);
    director->Play();
}

void LuaBattleTimelineHelp::OnUpdate() {
    if (!m_playIng) return;
    m_deltaTime += Engine::Time::Delta();
    const Engine::Handle<Engine::Director> director = GetPlayableDirector();
    if (!director) return;
    // A player stopped short of its end, by a stop or by being switched off, never reaches it: the play is over
    // without its callbacks, and the next one starts rather than being refused for good.
    if (director->IsStopped()) {
        m_playIng = false;
        m_deltaTime = 0;
        return;
    }
    const double time = director->GetTime();
    if (time + kTolerance >= m_SurplusEndTime && !m_TriggerSurplus) {
        m_TriggerSurplus = true;
        const Action surplus = m_timeLineSurplusCallBack;
        surplus();
    }
    // The callback may have destroyed the player or this component.
    if (!m_playIng || !director) return;
    if (director->Duration() <= director->GetTime() + kTolerance) {
        m_playIng = false;
        m_deltaTime = 0;
        const Action end = m_timeLineCallBack;
        end();
    }
}

void LuaBattleTimelineHelp::ReBindingTrackObject() {
    const Engine::Handle<Engine::Director> director = GetPlayableDirector();
    if (!director) return;
    for (const auto& track : director->Outputs()) {
        const std::string& stream = track->streamName;
        if (stream.find("rebind_") == std::string::npos) continue;
        const std::string name = stream.substr(stream.find('_') + 1);
        // No name names no object: the search would answer any object that has none.
        if (name.empty()) continue;
        if (const Engine::Handle<Engine::SceneObject> target = Engine::Scene::Find(name)) {
            director->SetBinding(track, target);
        }
    }
}

void LuaBattleTimelineHelp::ReBindingTrackObject(const std::string& name, Engine::Handle<Engine::Component> com) {
    const Engine::Handle<Engine::Director> director = GetPlayableDirector();
    if (!director) return;
    director->SetBinding(name, com ? Engine::Handle<Engine::SceneObject>(&com->Owner()) : nullptr);
}

}  // namespace GameFramework::Tool
