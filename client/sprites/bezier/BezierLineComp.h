#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class BezierAnimator;

/// Flies one object along the Bezier curve of some control objects, on its animator's clock. Two make a straight line.
class BezierLineComp : public Engine::ScriptComponent {
public:
    /// Takes the points from the control objects and starts, unless one is missing.
    void ReBuild();
    void Run(float time);
    /// Without telling its animator.
    void Stop() { m_canRun = false; }
    void ResetInfo();
    Engine::Vector3 GetPositionByProgress(float t) const;

    float ProgressValue() const { return m_progressValue; }
    void SetProgressValue(float progress);
    bool IsRunning() const { return m_canRun; }

    void Reflect(Engine::Fields& fields) override;

    std::vector<Engine::Handle<Engine::SceneObject>> m_bezierCheckGOList;
    Engine::Handle<Engine::SceneObject> m_moveGo;
    Engine::Handle<BezierAnimator> m_bezierAnimator;
    Engine::Ease m_easeType = Engine::Ease::Linear;
    float m_delayTime = 0;
    float m_totalTime = 1;
    /// A reset hides the moving object.
    bool m_enableByComp = false;

private:
    bool m_canRun = false;
    float m_progressValue = 0;
    std::vector<Engine::Vector3> m_points;
};

}  // namespace GameFramework
