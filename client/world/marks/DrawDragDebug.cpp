/*
 * Shifts its object by one fixed step in each phase of the frame that is switched on. Init has to
 * run first, since the step is zero until then.
 */
#include "client/world/marks/DrawDragDebug.h"

#include <stdexcept>

#include "engine/base/Text.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

const ComponentClass<DrawDragDebug> kRegistered;

void DrawDragDebug::Reflect(Fields& fields) {
    fields("start", start);
    fields("end", end);
    fields("time", time);
    fields("targetFPS", targetFPS);
    fields("isRunUpdate", isRunUpdate);
    fields("isRunLateUpdate", isRunLateUpdate);
    fields("isRunFixedUpdate", isRunFixedUpdate);
}

void DrawDragDebug::Init() {
    const int seconds = Text::Parse<int>(time).value_or(0), rate = Text::Parse<int>(targetFPS).value_or(0);
    // Text that is no integer counts as 0, which must not reach the divisions below.
    if (seconds == 0 || rate == 0) throw std::invalid_argument("time and targetFPS must be integers other than 0");
    GetTransform().SetPosition(start);
    // With the defaults, -400 along z over 30 seconds of 30 steps is about -0.44 a step.
    m_step = (end - start) / static_cast<float>(seconds) / static_cast<float>(rate);
}

void DrawDragDebug::StepIf(bool isRunning) {
    if (isRunning) GetTransform().SetPosition(GetTransform().Position() + m_step);
}

}  // namespace GameFramework
