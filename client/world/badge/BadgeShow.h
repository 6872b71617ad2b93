#pragma once

#include <memory>

#include "client/framework/events/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// The root of a badge showcase: moves its camera, the child "ShowCamera", and hands the badge's dissolve to the
/// script helper in the showcase.
class BadgeShow : public Engine::ScriptComponent {
public:
    /// May run any number of times.
    void InitBadgeShow();
    /// Eases out to `endPos`; `startPos` is not used. Nothing, and no callback, without a camera. A later move takes
    /// the camera over; each move calls back when its own time is up.
    void MoveCamera(const Engine::Vector3& startPos, const Engine::Vector3& endPos, float moveTotalTime,
                    Action moveComplete);
    void AddBadgeDissolveEvent(float dissolve, Action action);
    void StartBadgeDissolve();

    Engine::Handle<Engine::Transform> CameraTransform() const { return m_CameraTransform; }

private:
    Engine::Handle<Engine::Transform> m_CameraTransform;
    /// Counts the moves, so that only the last one asked for moves the camera.
    std::shared_ptr<unsigned> m_moves = std::make_shared<unsigned>(0);
};

}  // namespace GameFramework
