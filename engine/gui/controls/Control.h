#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/gui/controls/ControlEvent.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine::Gui {

class EventContext;
class Widget;

/// A plain widget that a template can carry, for subtitles and tools that have no package. It owns the widget, and
/// shows it while it is enabled: in the nearest scroll view above its object, or else on the root.
/// By itself it is an unseen box that takes touches.
class Control : public ScriptComponent {
public:
    /// Null until its object has first been active.
    const std::shared_ptr<Widget>& GetWidget() const { return m_widget; }
    /// In design units from the top left of what it is shown in.
    const Rect& Box() const { return m_box; }
    void SetBox(const Rect& box);

    /// Tells the `ControlListener`s on its object.
    void Send(ControlEvent event);

    void Reflect(Fields& fields) override;
    void OnFieldsChanged() override { Refresh(); }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

protected:
    virtual std::shared_ptr<Widget> MakeWidget();
    /// Brings the widget, which exists and has its box, into line with the fields.
    virtual void Show() {}
    /// Follows a click or a `Submit`.
    virtual void OnActivated() {}
    /// Whether a click is one: not the one that ends a touch which closed the control's own popup.
    virtual bool TakesClick() const { return true; }
    void Refresh();

private:
    void OnTouchBegin();
    void OnTouchMove();
    void OnTouchEnd(const EventContext& context);
    void Deselect();

    Rect m_box{0, 0, 240, 40};
    std::shared_ptr<Widget> m_widget;
    bool m_isSelected = false;
    int m_touchedInFrame = 0;
    bool m_isDragged = false;
};

}  // namespace Engine::Gui
