#pragma once

#include "client/data/records/CityRecords.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Mesh;
namespace Gui {
class SliderControl;
class TextControl;
class ToggleControl;
}  // namespace Gui
}  // namespace Engine

namespace Pannix {
class TouchCameraRig;
class TouchInputController;
}  // namespace Pannix

namespace GameFramework {

/// For tuning the city's camera in a scene of its own: sets the main camera up and plays the entry zoom, and does so
/// again on Ctrl+D. The three controls are optional.
class CityCamMoveTool : public Engine::ScriptComponent {
public:
    /// The one that was enabled last.
    static inline Engine::Handle<CityCamMoveTool> Instance;

    /// Samples a terrain at every whole-numbered point of its extent, and keeps the result for `ShowBalls`.
    static Data::maincity_camera_move_data GetTerrianData(const Engine::Mesh& mesh, const Engine::Transform& meshNode);

    /// The seconds of one zoom step.
    void ChangeSlider(float value);
    /// Whether the camera backs away from the peak.
    void ChangeState(bool check);
    bool TouchCameraEnabled() const;
    void SetTouchCameraEnabled(bool enabled);

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    Engine::Handle<Engine::Gui::SliderControl> slider;
    Engine::Handle<Engine::Gui::TextControl> text;
    Engine::Handle<Engine::Gui::ToggleControl> toggle;
    /// Marks every fourth baked height with debug lines.
    bool ShowBalls = false;
    bool mInMainCity = true;

private:
    void InitCamera();
    void OnCameraFocus();
    void LogZoom() const;
    static void DrawHeights();

    static inline Data::maincity_camera_move_data m_baked;
    /// The main camera's, added when it has none.
    Engine::Handle<Pannix::TouchCameraRig> TouchCamera;
    Engine::Handle<Pannix::TouchInputController> InputController;
    /// The entry zoom that plays, which a new one takes the place of.
    int m_focusTween = 0;
};

}  // namespace GameFramework
