/*
 * Measures a pair of fingers once per frame. OnTouch only notes the touches that began on the host
 * and starts the ticker; Follow then polls the stage, compares the distance with that of the
 * pair's first frame and raises the events. It stops once none of the host's own touches is down.
 */
#include "engine/gui/gestures/PinchGesture.h"

#include <utility>

#include "engine/gui/display/Stage.h"

namespace Engine::Gui {
namespace {

/// Pixels by which the fingers' distance must change before it counts.
constexpr float kThreshold = 8;

}  // namespace

void PinchGesture::OnTouch(EventContext& context) {
    if (context.type == EventType::TouchBegin) {
        m_ownIds.push_back(context.input.touchId);
        m_ticker.Start();
    }
    context.isClaimed = context.isClaimed || m_hasBegun;
}

// The stage is asked, since the host hears nothing of a finger that came down beside it.
void PinchGesture::Follow() {
    Stage& stage = Stage::Instance();
    const std::vector<int> ids = stage.TouchIds();
    std::erase_if(m_ownIds, [&](int id) { return std::ranges::find(ids, id) == ids.end(); });
    if (m_ownIds.empty() || IsDestroyed()) return Finish();
    // A finger added or lifted ends the current pinch, and a new pair is measured afresh.
    const bool isNewPair = std::exchange(m_ids, ids) != ids;
    if (isNewPair) End();
    if (ids.size() != 2) return;

    const Vector2 first = stage.TouchPosition(ids[0]);
    const Vector2 second = stage.TouchPosition(ids[1]);
    // At least 1, because the starting distance is a divisor below.
    const float distance = std::max(glm::distance(first, second), 1.0f);
    if (isNewPair) m_startDistance = distance;
    if (!m_hasBegun && std::abs(distance - m_startDistance) < kThreshold) return;

    m_centre = (first + second) / 2.0f;
    if (!std::exchange(m_hasBegun, true)) {
        for (const int id : ids) stage.CancelClick(id);
        m_scale = 1;
        Dispatch(EventType::GestureBegin);
    }
    const float scale = distance / m_startDistance;
    // A begin listener may have ended the pinch. From 100 to 150 pixels the scale goes from 1 to
    // 1.5, a delta of 0.5.
    if (!m_hasBegun || scale == m_scale) return;
    m_delta = scale - std::exchange(m_scale, scale);
    Dispatch(EventType::GestureAction);
}

void PinchGesture::End() {
    if (std::exchange(m_hasBegun, false)) Dispatch(EventType::GestureEnd);
}

void PinchGesture::Finish() {
    m_ownIds.clear();
    m_ids.clear();
    m_ticker.Stop();
    End();
}

}  // namespace Engine::Gui
