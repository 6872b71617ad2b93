#include "engine/gui/gestures/PinchGesture.h"

#include "engine/gui/display/Stage.h"

namespace Engine::Gui {
namespace {

/// Pixels by which the fingers' distance must change before it counts.
constexpr float kThreshold = 8;

}  // namespace

void PinchGesture::OnTouch(EventContext& context) {
    Stage& stage = Stage::Instance();
    const std::vector<int> ids = stage.TouchIds();
    if (context.type != EventType::TouchMove) Finish();
    if (ids.size() != 2) return;
    for (const int id : ids) stage.CaptureTouch(id, Host());

    const Vector2 first = stage.TouchPosition(ids[0]);
    const Vector2 second = stage.TouchPosition(ids[1]);
    const float distance = std::max(glm::distance(first, second), 1.0f);
    if (!m_startDistance) m_startDistance = distance;
    if (!m_hasBegun && std::abs(distance - *m_startDistance) < kThreshold) return;

    context.isClaimed = true;
    m_centre = (first + second) / 2.0f;
    const float scale = distance / *m_startDistance;
    if (!std::exchange(m_hasBegun, true)) {
        for (const int id : ids) stage.CancelClick(id);
        m_scale = 1;
        Dispatch(EventType::GestureBegin);
    }
    m_delta = scale - std::exchange(m_scale, scale);
    if (m_hasBegun) Dispatch(EventType::GestureAction);
}

void PinchGesture::Finish() {
    m_startDistance.reset();
    if (std::exchange(m_hasBegun, false)) Dispatch(EventType::GestureEnd);
}

}  // namespace Engine::Gui
