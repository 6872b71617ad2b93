#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
class Transform;
namespace Gui {
class Widget;
}
}  // namespace Engine

namespace Pannix {
class TouchCameraRig;
}

namespace GameFramework {

enum class HUD_ICON_TYPE { NAME = 1, UPGRADES, BUBBLE, LOCK, BLOOD };

/// The city camera as of one layout.
struct CameraInfo {
    void RefreshInfo(const Pannix::TouchCameraRig& rig);
    /// On the screen or within a tenth of it. Depth is not tested.
    bool IsVisible(const Engine::Vector3& point) const;
    Engine::Vector3 WorldToScreenPoint(const Engine::Vector3& point) const;

    Engine::Handle<Engine::Camera> sceneCam;
    Engine::Vector3 camForward{0};
    Engine::Vector3 camPosition{0};
    float zoomProgress = 0;
};

/// A widget that follows a point of the city. A health bar stands in the scene itself, and is only turned and scaled.
class HudStruct {
public:
    HudStruct(Engine::Transform& anchor, HUD_ICON_TYPE type, std::shared_ptr<Engine::Gui::Widget> element);

    static std::string_view AnalysisSonTranName(HUD_ICON_TYPE type);

    const std::shared_ptr<Engine::Gui::Widget>& gObject() const { return m_element; }
    /// Takes the place of the anchor's child that is named after the type, or else the anchor's own.
    void RefreshHudScenePos(Engine::Transform& anchor);
    /// The whole layout.
    void SetHudForwardAndScale(const CameraInfo& camera);
    void SetHUDLocalPostion(const CameraInfo& camera);
    void SetHUDScale(const Engine::Vector3& cameraPosition);
    void SetHUDForward(const Engine::Vector3& direction);
    Engine::Vector3 GetScale(const Engine::Vector3& cameraPosition, const Engine::Vector3& elementPosition) const;
    bool HudShowed(float zoomProgress) const;
    /// The widget is gone or has been taken off its parent.
    bool IsNull() const;

private:
    HUD_ICON_TYPE type;
    Engine::Handle<Engine::Transform> transform;
    std::shared_ptr<Engine::Gui::Widget> m_element;
    Engine::Vector3 globalScenePos{0};
    Engine::Vector3 baseScale;
    /// The element's offset from the projected point, or for a health bar its place, as it was registered.
    Engine::Vector3 baseLocalPos;
};

}  // namespace GameFramework
