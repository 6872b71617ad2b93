/*
 * Wraps a content pane as a window that is shown by joining the root. Show runs OnInit once and
 * adds the window; the stage events reaching OnEvent then start the show animation or call OnHide.
 * Touches bring it forward, and named parts of the pane drag or close it.
 */
#include "engine/gui/widgets/Window.h"

#include <utility>

#include "engine/gui/widgets/Root.h"

namespace Engine::Gui {

void Window::SetContentPane(std::shared_ptr<Component> pane) {
    if (pane == m_pane) return;
    if (const auto old = std::exchange(m_pane, pane)) {
        old->GetRelations().ClearFor(*this);
        RemoveChild(*old);
    }
    if (pane) {
        // Sized before the relation is made, so that taking the pane's size does not resize the
        // pane in turn.
        SetSize(pane->Size());
        AddChild(pane);
        pane->AddRelation(*this, RelationType::Size);
    }
}

void Window::SetModal(bool modal) {
    m_modal = modal;
    if (auto* root = dynamic_cast<Root*>(Parent())) root->PlaceModalLayer();
}

void Window::Show() {
    const auto self = SharedFrom(this);
    // Marked before OnInit runs, so a Show from inside it does not repeat it.
    if (!IsDestroyed() && !std::exchange(m_initialised, true)) OnInit();
    Root::Instance().AddChild(self);
}

void Window::Hide() {
    const auto keepAlive = shared_from_this();
    if (IsShowing()) DoHideAnimation();
}

void Window::BringToFront() {
    Component* parent = Parent();
    // Takes the place of the topmost window of the same order and modality, and so passes none of
    // another kind above that.
    for (int index = parent ? parent->ChildCount() - 1 : -1; index >= 0; --index) {
        const auto* other = dynamic_cast<const Window*>(parent->Children()[index].get());
        if (other && other->SortingOrder() == SortingOrder() && other->Modal() == m_modal) {
            parent->SetChildIndex(*this, index);
            return;
        }
    }
}

bool Window::IsFromPart(const EventContext& context, const std::string& name) const {
    if (!m_pane) return false;
    const auto part = m_pane->GetChild(name) ? m_pane->GetChild(name) : m_pane->GetChild("frame." + name);
    // Climbs from the touched widget. If the part is missing, the climb ends at null and the
    // answer is false.
    const Widget* source = dynamic_cast<const Widget*>(context.initiator.get());
    while (source && source != part.get()) source = source->Parent();
    return source != nullptr;
}

void Window::OnEvent(EventContext& context) {
    if (context.type == EventType::TouchBegin) {
        BringToFront();
        // Set before the base handler runs, because Widget::OnEvent reads it when a touch begins.
        draggable = IsFromPart(context, "dragArea");
    }
    Component::OnEvent(context);
    if (context.type == EventType::Click && IsFromPart(context, "closeButton"))
        Hide();
    else if (context.type == EventType::AddedToStage)
        DoShowAnimation();
    else if (context.type == EventType::RemovedFromStage)
        OnHide();
}

}  // namespace Engine::Gui
