#include "client/bindings/Wraps.h"
#include "client/sprites/bezier/BezierAnimator.h"
#include "engine/scene/Transform.h"

using namespace GameFramework;

void BezierAnimatorWrap::Register(Binder& lua) {
    using Self = BezierAnimator;
    lua.Class<Self, Engine::ScriptComponent>("BezierAnimator")
        .Function(
            "Play", [](Self& self) { self.Play(); }, [](Self& self, Engine::Vector3 target) { self.Play(target); })
        .Function("ResetInfo", &Self::ResetInfo)
        .Variable("m_targetOffset", &Self::m_targetOffset)
        .Variable("m_targetAssistPoint", &Self::m_targetAssistPoint)
        .Variable("m_realTargetOffset", &Self::m_realTargetOffset)
        .Variable("m_realTargetTran", &Self::m_realTargetTran)
        .Variable("m_bezierLineCompList", &Self::m_bezierLineCompList)
        .Variable("m_progressValue", &Self::m_progressValue)
        .Variable("m_timeScale", &Self::m_timeScale)
        .Variable("m_delayTime", &Self::m_delayTime)
        .Variable("m_autoStart", &Self::m_autoStart)
        .Variable("m_useInToolkitUI", &Self::m_useInToolkitUI)
        .Variable("m_bezierLineRunNum", &Self::m_bezierLineRunNum)
        .Variable("m_changeMatrix", &Self::m_changeMatrix)
        .Variable("ProgressValue", &Self::m_progressValue)
        .Variable(
            "TimeScale", [](const Self& self) { return self.m_timeScale; }, &Self::SetTimeScale)
        .Variable(
            "DelayTime", [](const Self& self) { return self.m_delayTime; }, &Self::SetDelayTime);
}
