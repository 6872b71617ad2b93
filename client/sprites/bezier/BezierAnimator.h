#pragma once

#include "client/sprites/bezier/BezierLineComp.h"

namespace GameFramework {

/// A short flight: runs its lines on one clock, turned and stretched in the x-y plane to end at a target.
class BezierAnimator : public Engine::ScriptComponent {
public:
    void Play();
    void Play(const Engine::Vector3& target);
    void ResetInfo();
    void Rebuild();
    void OnBezierLineFinish();

    /// These ignore a value out of range.
    void SetTimeScale(float scale);
    void SetDelayTime(float seconds);

    /// Content carries every field, the editing aids and the run-time state among them; a play rebuilds that state.
    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

    /// From the animator to where the curves end as authored, and to where they are to end.
    Engine::Vector3 m_targetOffset{};
    Engine::Vector3 m_realTargetOffset{};
    Engine::Handle<Engine::Transform> m_targetAssistPoint;
    Engine::Handle<Engine::Transform> m_realTargetTran;
    std::vector<Engine::Handle<BezierLineComp>> m_bezierLineCompList;
    float m_progressValue = 0;
    float m_timeScale = 1;
    float m_delayTime = 0;
    bool m_autoStart = false;
    /// Undoes the scale of the interface when it is enabled.
    bool m_useInToolkitUI = true;
    int m_bezierLineRunNum = 0;
    Engine::Matrix4 m_changeMatrix{1.0f};

private:
    void Restart();
    void BuildChangeMatrix();

    float m_timer = 0;
    bool m_canRun = false;
};

}  // namespace GameFramework
