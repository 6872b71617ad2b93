#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/ScriptComponent.h"

namespace GameFramework::Agent {

/// Reports scene-load times and the quality level as tracking events, and a login when midnight passes. All of it does
/// nothing unless the platform SDK has started.
class PerfMonitorAgent : public Engine::ScriptComponent {
public:
    /// Empty until the boot has added it.
    static Engine::Handle<PerfMonitorAgent> Instance() { return s_instance; }

    void OpenQuestionnaire();
    /// The names are those of the scene types.
    void MarkLoadSceneStart(std::string_view sceneName);
    void MarkLoadSceneCompleted(std::string_view sceneName);
    /// The names are those of the quality levels.
    void SetQuality(const std::string& oldName, const std::string& newName);
    void SetAutoQuality();
    void SetTargetFrameRate(int rate);
    void CrossTheDay();

    void OnCreate() override { s_instance = this; }
    void OnStart() override;

private:
    static bool CheckResult();

    static inline Engine::Handle<PerfMonitorAgent> s_instance;
    std::string m_quality;
    int m_frameRate = 0;
    std::string m_lastSceneName;
    std::int64_t m_lastMillisecond = 0;  ///< UTC ticks, despite the name.
    int m_lastHour = 0;
};

}  // namespace GameFramework::Agent
