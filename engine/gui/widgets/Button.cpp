/*
 * A label that turns touches into pressed, hovered and selected flags and shows them as a page of
 * its "button" controller. OnEvent updates the flags and ends in ShowState, or in Click for a
 * click. A second, linked controller can carry the selection: SetSelected pushes to it, and
 * FollowLink takes its page back by writing the flag directly, so the two do not call each other
 * in circles.
 */
#include "engine/gui/widgets/Button.h"

#include <utility>

#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

constexpr auto NamesOf(ButtonMode) {
    return std::array{"common", "check", "radio"};
}

void Button::SetSelected(bool selected) {
    if (std::exchange(m_selected, selected) == selected) return;
    ShowState();
    const auto linked = m_linked.lock();
    // Turning a check button off has to leave its page: page 0 goes to page 1, any other page to
    // page 0. With a single page there is nowhere to go.
    if (linked && selected)
        linked->SetSelectedIndex(m_linkedPage);
    else if (linked && mode == ButtonMode::Check && linked->SelectedIndex() == m_linkedPage && linked->PageCount() > 1)
        linked->SetSelectedIndex(m_linkedPage == 0 ? 1 : 0);
}

void Button::Link(const std::shared_ptr<Controller>& controller, int page) {
    // Leaves the old controller first, so that its page changes no longer reach this button.
    if (const auto old = m_linked.lock()) old->Followers().Remove(this, &Button::FollowLink);
    m_linked = controller;
    m_linkedPage = page;
    if (controller) controller->Followers().Add(this, &Button::FollowLink);
    // Takes over the selection that the controller's current page implies, without waiting for a
    // change.
    FollowLink();
}

void Button::FollowLink() {
    if (const auto linked = m_linked.lock(); linked && mode != ButtonMode::Common) {
        m_selected = linked->SelectedIndex() == m_linkedPage;
        ShowState();
    }
}

void Button::SetGrayed(bool grayed) {
    Label::SetGrayed(grayed);
    ShowState();
}

void Button::ShowState() {
    const auto controller = GetController("button");
    if (!controller) return;
    // In order of priority: the first page that applies and exists wins. A pressed, hovered button
    // with only "up" and "over" shows "over". The names are literals, so m_shownPage can keep a
    // view of them.
    const std::pair<bool, std::string_view> candidates[] = {{Grayed(), "disabled"},
                                                            {m_selected, "selected"},
                                                            {m_selected || m_isPressed, "down"},
                                                            {m_isHovered, "over"},
                                                            {true, "up"}};
    for (const auto& [applies, page] : candidates) {
        if (!applies || controller->IndexOf(page) < 0) continue;
        // Only on a change, since the game may be driving the controller itself.
        if (std::exchange(m_shownPage, page) != page) controller->SetSelectedIndex(controller->IndexOf(page));
        return;
    }
}

void Button::Click() {
    if (mode == ButtonMode::Common) {
        if (const auto linked = m_linked.lock()) linked->SetSelectedIndex(m_linkedPage);
    } else if (changesOnClick && (mode == ButtonMode::Check || !m_selected)) {
        // A selected radio button never gets here, so clicking it again raises no event. Changed
        // goes out after the flag and the linked controller are up to date.
        SetSelected(!m_selected);
        Dispatch(EventType::Changed);
    }
}

void Button::OnEvent(EventContext& context) {
    Label::OnEvent(context);
    switch (context.type) {
        case EventType::Click:
            Click();
            return;
        case EventType::TouchBegin:
            m_isPressed = true;
            break;
        case EventType::TouchMove:
            // Once the touch may no longer click, the press stays off even if the finger returns.
            m_isPressed = m_isPressed && Stage::Instance().MayClick(context.input.touchId);
            break;
        case EventType::TouchEnd:
            m_isPressed = false;
            break;
        case EventType::RollOver:
        case EventType::RollOut:
            m_isHovered = context.type == EventType::RollOver;
            break;
        case EventType::RemovedFromStage:
            // Clears both flags so that the button does not come back on stage looking pressed or
            // hovered.
            m_isPressed = m_isHovered = false;
            break;
        default:
            return;
    }
    ShowState();
}

const PropertyTable& Button::Properties() const {
    static const PropertyTable table{&Label::Properties(),
                                     {
                                         Member("mode", &Button::mode),
                                         Accessors("selected", &Button::Selected, &Button::SetSelected),
                                     }};
    return table;
}

}  // namespace Engine::Gui
