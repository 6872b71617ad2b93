#include "client/world/badge/BadgeShow.h"

#include "client/framework/scriptapi/LuaEngineCompomentHelp.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<BadgeShow> kRegistered;

}  // namespace

void BadgeShow::InitBadgeShow() {
    const Handle<Transform> child = GetTransform().Find("ShowCamera");
    const Handle<Camera> camera = child ? child->Owner().GetComponent<Camera>() : nullptr;
    m_CameraTransform = camera ? Handle<Transform>(camera->GetTransform()) : nullptr;
}

void BadgeShow::MoveCamera(const Vector3&, const Vector3& endPos, float moveTotalTime, Action moveComplete) {
    if (!m_CameraTransform) return;
    // A move asked for while another runs takes the camera over, from where it is; the earlier one stops moving it,
    // and still tells of its end when its time is up.
    const unsigned move = ++*m_moves;
    const Handle<Transform> camera = m_CameraTransform;
    Tweens::Custom(camera->Owner(), moveTotalTime,
                   [camera, from = camera->Position(), endPos, move, moves = m_moves](float t) {
                       if (*moves == move) camera->SetPosition(t == 1 ? endPos : Math::LerpUnclamped(from, endPos, t));
                   })
        .SetEase(Ease::QuadOut)
        .OnComplete([moveComplete] {
            if (moveComplete) moveComplete();
        });
}

void BadgeShow::AddBadgeDissolveEvent(float dissolve, Action action) {
    if (const auto helper = GetComponentInChildren<LuaEngineCompomentHelp>()) {
        helper->AddBadgeDissolveEvent(dissolve, std::move(action));
    }
}

void BadgeShow::StartBadgeDissolve() {
    if (const auto helper = GetComponentInChildren<LuaEngineCompomentHelp>()) helper->StartBadgeDissolve();
}

}  // namespace GameFramework
