#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// A debugging aid: moves its object at an even pace in the chosen phases of the frame, to show up stutter.
class DrawDragDebug : public Engine::ScriptComponent {
public:
    /// Goes to `start` and works out the step. Throws `std::invalid_argument` for a bad `time` or `targetFPS`.
    void Init();

    void Reflect(Engine::Fields& fields) override;
    void OnUpdate() override { StepIf(isRunUpdate); }
    void OnLateUpdate() override { StepIf(isRunLateUpdate); }
    void OnFixedUpdate() override { StepIf(isRunFixedUpdate); }

    Engine::Vector3 start{351, 9.2f, -270}, end{351, 9.2f, -670};
    /// Whole seconds, and steps in a second.
    std::string time = "30", targetFPS = "30";
    bool isRunUpdate = false, isRunLateUpdate = false, isRunFixedUpdate = false;

private:
    void StepIf(bool isRunning);

    Engine::Vector3 m_step{0};
};

}  // namespace GameFramework
