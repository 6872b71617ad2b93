/*
 * Ties a GUI widget to a scene component and turns its pointer events, and some keys, into
 * ControlEvents for listeners on the same object. OnCreate makes the widget and hooks it up,
 * enabling and disabling put it into the widget tree and take it out, and OnDestroy disposes of
 * it. A touch selects the control, after which OnUpdate polls the keys every frame until a press
 * elsewhere deselects it.
 */
#include "engine/gui/controls/Control.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/gui/controls/Controls.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/system/Input.h"

namespace Engine::Gui {

const ComponentClass<Control> kRegistered;

void Control::SetBox(const Rect& box) {
    m_box = box;
    Refresh();
}

void Control::Send(ControlEvent event) {
    if (IsDestroyed()) return;
    for (const auto& listener : GetComponents<ControlListener>()) {
        // A listener that is not a Behaviour, or is not active and enabled, hears nothing.
        const auto behaviour = listener.As<Behaviour>();
        if (behaviour && behaviour->IsActiveAndEnabled()) Log::Guard([&] { listener->OnControlEvent(event); });
    }
    // Checked again because a listener may have destroyed the control. OnActivated thus runs after
    // the listeners, and only on a live control.
    if (!IsDestroyed() && (event == ControlEvent::PointerClick || event == ControlEvent::Submit)) OnActivated();
}

void Control::Reflect(Fields& fields) {
    fields("box", m_box);
}

void Control::OnCreate() {
    m_widget = MakeWidget();
    m_widget->SetName(Name() + " Widget");
    Refresh();

    m_widget->On(EventType::RollOver).Add(this, [this] { Send(ControlEvent::PointerEnter); });
    m_widget->On(EventType::RollOut).Add(this, [this] { Send(ControlEvent::PointerExit); });
    m_widget->On(EventType::MouseWheel).Add(this, [this] { Send(ControlEvent::Scroll); });
    m_widget->OnTouchBegin().Add(this, [this] { OnTouchBegin(); });
    m_widget->OnTouchMove().Add(this, [this] { OnTouchMove(); });
    m_widget->OnTouchEnd().Add(this, [this](EventContext& context) { OnTouchEnd(context); });
    // The display object hears first, in time to keep the toolkit's own click from sounding.
    m_widget->Display()->OnClick().Add(this, [this](EventContext& context) {
        // Set even when TakesClick turns the click down, so a refused click is silent as well.
        context.hasSounded = true;
        if (TakesClick()) Send(ControlEvent::PointerClick);
    });
}

void Control::OnEnable() {
    // The search starts at the parent, so a scroll view is never placed inside itself.
    const Handle<Transform> above = GetTransform().Parent();
    const Handle<ScrollControl> view = above ? above->GetComponentInParent<ScrollControl>() : nullptr;
    auto* parent = view ? static_cast<Gui::Component*>(view->GetWidget().get()) : nullptr;
    (parent ? *parent : Root::Instance()).AddChild(m_widget);
}

void Control::OnDisable() {
    m_widget->RemoveFromParent();
    // Both flags are dropped without sending Deselect or EndDrag.
    m_isSelected = m_isDragged = false;
}

void Control::OnDestroy() {
    m_widget->Dispose();
}

void Control::OnUpdate() {
    if (!m_isSelected) return;
    // A press in a frame that brought no touch to this control landed elsewhere. This needs
    // touches to be handed out before OnUpdate runs; otherwise the press that hits a selected
    // control would deselect it.
    if (Input::WasPressed(MouseButton::Left) && m_touchedInFrame != Time::FrameCount()) return Deselect();

    Send(ControlEvent::UpdateSelected);
    for (const Key arrow : {Key::Left, Key::Right, Key::Up, Key::Down}) {
        if (Input::WasPressed(arrow)) Send(ControlEvent::Move);
    }
    if (Input::WasPressed(Key::Return)) Send(ControlEvent::Submit);
    if (Input::WasPressed(Key::Escape)) Send(ControlEvent::Cancel);
}

std::shared_ptr<Widget> Control::MakeWidget() {
    const auto box = std::make_shared<Gui::Component>();
    box->SetOpaque(true);
    return box;
}

void Control::Refresh() {
    // Before OnCreate there is no widget, so SetBox and field changes only store their values;
    // OnCreate calls this again once it has made one.
    if (!m_widget) return;
    m_widget->SetPosition(m_box.Min());
    m_widget->SetSize(m_box.Size());
    Show();
}

void Control::OnTouchBegin() {
    m_touchedInFrame = Time::FrameCount();
    // The exchange gives the old flag, so Select goes out only on the touch that selects, while
    // PointerDown follows every time.
    if (!std::exchange(m_isSelected, true)) Send(ControlEvent::Select);
    Send(ControlEvent::PointerDown);
    Send(ControlEvent::InitializePotentialDrag);
}

void Control::OnTouchMove() {
    if (!std::exchange(m_isDragged, true)) Send(ControlEvent::BeginDrag);
    Send(ControlEvent::Drag);
}

void Control::OnTouchEnd(const EventContext& context) {
    Send(ControlEvent::PointerUp);
    // A touch that never moved ends here, with no Drop or EndDrag.
    if (!std::exchange(m_isDragged, false)) return;
    for (const Handle<Control>& other : Scene::FindComponents<Control>()) {
        // The handle is tested on each turn, since a listener to an earlier Drop may have
        // destroyed this control.
        if (!other || other.Get() == this || !other->IsActiveAndEnabled() || !other->m_widget->Touchable()) continue;
        const Vector2 point = other->m_widget->GlobalToLocal(context.input.position);
        // The point is local to the other widget, so the box is tested from 0,0: at 240 by 40,
        // (200, 30) is a hit and (200, 50) is not. Each control under the point gets the Drop, not
        // just the topmost, and the dragged one gets EndDrag last.
        if (Rect{0, 0, other->m_box.width, other->m_box.height}.Contains(point)) other->Send(ControlEvent::Drop);
    }
    Send(ControlEvent::EndDrag);
}

void Control::Deselect() {
    m_isSelected = false;
    Send(ControlEvent::Deselect);
}

}  // namespace Engine::Gui
