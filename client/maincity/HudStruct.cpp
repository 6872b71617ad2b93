#include "client/maincity/HudStruct.h"

#include <cmath>

#include "client/camera/TouchCameraRig.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr float kScreenMargin = 0.1f;
/// An anchor of this scale gives its element a base scale of 1.
constexpr float kUnitAnchorScale = 0.02f;
constexpr float kOffScreenScale = 0.001f;
constexpr float kUpgradeEnlargement = 1.5f;
constexpr float kFarZoomProgress = 0.95f;

}  // namespace

void CameraInfo::RefreshInfo(const Pannix::TouchCameraRig& rig) {
    sceneCam = rig.Cam();
    camForward = rig.GetTransform().Forward();
    camPosition = rig.GetTransform().Position();
    zoomProgress = rig.ZoomProgress();
}

bool CameraInfo::IsVisible(const Vector3& point) const {
    const Vector3 at = sceneCam->WorldToViewportPoint(point);
    const auto within = [](float value) { return value >= -kScreenMargin && value <= 1 + kScreenMargin; };
    return within(at.x) && within(at.y);
}

Vector3 CameraInfo::WorldToScreenPoint(const Vector3& point) const {
    return sceneCam->WorldToScreenPoint(point);
}

HudStruct::HudStruct(Transform& anchor, HUD_ICON_TYPE hudType, std::shared_ptr<Gui::Widget> element)
    : type(hudType),
      transform(element->Display()->GetTransform()),
      m_element(std::move(element)),
      baseScale(anchor.LocalScale() / kUnitAnchorScale),
      // In the widget's own terms, y down, as it is placed: its transform's y runs the other way.
      baseLocalPos(m_element->Position(), 0) {
    if (type != HUD_ICON_TYPE::BLOOD) RefreshHudScenePos(anchor);
}

std::string_view HudStruct::AnalysisSonTranName(HUD_ICON_TYPE hudType) {
    switch (hudType) {
        case HUD_ICON_TYPE::UPGRADES:
            return "upgrade";
        case HUD_ICON_TYPE::BUBBLE:
            return "bubble";
        case HUD_ICON_TYPE::LOCK:
            return "lock";
        case HUD_ICON_TYPE::BLOOD:
            return "blood";
        default:
            return "name";
    }
}

void HudStruct::RefreshHudScenePos(Transform& anchor) {
    const Handle<Transform> child = anchor.Find(AnalysisSonTranName(type));
    globalScenePos = child ? child->Position() : anchor.Position();
}

void HudStruct::SetHudForwardAndScale(const CameraInfo& camera) {
    if (!transform) return;
    if (type == HUD_ICON_TYPE::BLOOD) {
        SetHUDForward(camera.camForward);
        // It stays where it was put, and the scale step works from there, so that layouts don't add up.
        m_element->SetPosition(Vector2(baseLocalPos));
    } else if (camera.IsVisible(globalScenePos)) {
        SetHUDLocalPostion(camera);
    } else {
        return transform->SetLocalScale(Vector3(kOffScreenScale));
    }
    SetHUDScale(camera.camPosition);
}

void HudStruct::SetHUDLocalPostion(const CameraInfo& camera) {
    const Vector3 onScreen = camera.WorldToScreenPoint(globalScenePos);
    // The root is itself moved down into the band of a letterboxed screen, so its own conversion takes that offset
    // off; the UI manager's offset added again would put every HUD the height of a bar below its point.
    Vector2 at = Gui::Root::Instance().GlobalToLocal({onScreen.x, static_cast<float>(Screen::Height()) - onScreen.y});
    if (const Gui::Component* parent = m_element->Parent()) at = parent->RootToLocal(at);
    m_element->SetPosition(at + Vector2(baseLocalPos));
}

void HudStruct::SetHUDScale(const Vector3& cameraPosition) {
    const Vector3 scale = GetScale(cameraPosition, transform->Position());
    transform->SetLocalScale(scale);
    m_element->SetPosition(m_element->Position() + Vector2(scale * baseLocalPos - baseLocalPos));
}

void HudStruct::SetHUDForward(const Vector3& direction) {
    transform->SetForward(direction);
}

Vector3 HudStruct::GetScale(const Vector3& cameraPosition, const Vector3& elementPosition) const {
    const float squared = Math::SqrMagnitude(cameraPosition - elementPosition);
    if (type == HUD_ICON_TYPE::BLOOD) return Vector3(Math::Clamp(std::pow(squared, 0.3f) / 5, 2.0f, 4.0f));
    const float factor = Math::Clamp(7 / std::pow(squared, 0.25f), 0.5f, 1.0f);
    return baseScale * (type == HUD_ICON_TYPE::UPGRADES ? factor * kUpgradeEnlargement : factor);
}

bool HudStruct::HudShowed(float zoomProgress) const {
    return zoomProgress < kFarZoomProgress || (type != HUD_ICON_TYPE::NAME && type != HUD_ICON_TYPE::UPGRADES);
}

bool HudStruct::IsNull() const {
    return !transform || m_element->IsDestroyed() || !m_element->Parent();
}

}  // namespace GameFramework
