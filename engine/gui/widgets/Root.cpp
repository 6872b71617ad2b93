/*
 * Fits the stage's widget to the screen, and keeps the modal layer and the popups in their places
 * among its children. A change in the children's order leads to PlaceModalLayer, which puts the
 * layer just under the topmost modal window. Popups form a stack of weak pointers, oldest first;
 * hiding one also hides those above it, and a touch closes them from the newest down.
 */
#include "engine/gui/widgets/Root.h"

#include <utility>

#include "engine/gui/UIConfig.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Window.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {

Root& Root::Instance() {
    return Stage::Instance().GetRoot();
}

bool Root::Exists() {
    return Stage::Exists();
}

void Root::SetContentScaleFactor(Vector2 designSize, ScreenMatchMode mode) {
    m_designSize = designSize;
    m_matchMode = mode;
    ApplyContentScaleFactor();
}

void Root::ApplyContentScaleFactor() {
    const Vector2 screen(Screen::Width(), Screen::Height());
    // Without a usable design size the screen is its own design, and the scale comes to 1.
    Vector2 design = m_designSize.x > 0 && m_designSize.y > 0 ? m_designSize : screen;
    // The product is negative when one is wide and the other tall: a design of 1136 by 640 on a
    // screen of 750 by 1334 is taken as 640 by 1136.
    if ((screen.x - screen.y) * (design.x - design.y) < 0) std::swap(design.x, design.y);

    const Vector2 ratio = screen / design;
    m_scaleFactor = m_matchMode == ScreenMatchMode::MatchWidth    ? ratio.x
                    : m_matchMode == ScreenMatchMode::MatchHeight ? ratio.y
                                                                  : std::min(ratio.x, ratio.y);
    SetScale(Vector2(m_scaleFactor));
    // Up, so that no pixel is left uncovered; but the matched side must not gain a unit through rounding.
    constexpr float kTolerance = 0.01f;
    // A screen of 1920 by 1080 with a design of 1280 by 800 gets the smaller scale, 1.35, and a
    // size of 1423 by 800.
    SetSize(glm::ceil(screen / m_scaleFactor - kTolerance));
}

void Root::OnSizeChanged() {
    Component::OnSizeChanged();
    if (m_modalLayer) m_modalLayer->SetSize(Size());
}

std::shared_ptr<Window> Root::TopWindow() const {
    // Later children lie on top, so the search runs from the back.
    for (auto child = Children().rbegin(); child != Children().rend(); ++child) {
        if (auto window = std::dynamic_pointer_cast<Window>(*child)) return window;
    }
    return nullptr;
}

std::shared_ptr<Window> Root::TopModalWindow() const {
    for (auto child = Children().rbegin(); child != Children().rend(); ++child) {
        if (auto window = std::dynamic_pointer_cast<Window>(*child); window && window->Modal()) return window;
    }
    return nullptr;
}

bool Root::HasModalWindow() const {
    return TopModalWindow() != nullptr;
}

void Root::CloseAllWindows() {
    // Goes through a copy, since hiding a window may change the children.
    for (const auto& child : std::vector(Children())) {
        if (const auto window = std::dynamic_pointer_cast<Window>(child)) window->Hide();
    }
}

void Root::PlaceModalLayer() {
    // Removing and adding the layer reorders the children, which calls this again; the flag ends
    // that inner call.
    if (IsDestroyed() || std::exchange(m_isPlacingModalLayer, true)) return;
    // Out first, so that the window's index is counted without the layer. With no modal window it
    // stays out.
    if (m_modalLayer) m_modalLayer->RemoveFromParent();
    if (const auto window = TopModalWindow()) {
        if (!m_modalLayer || m_modalLayer->IsDestroyed()) {
            m_modalLayer = std::make_shared<Graph>();
            m_modalLayer->SetName("ModalLayer");
        }
        m_modalLayer->DrawRect(UIConfig::modalColor);
        m_modalLayer->SetSize(Size());
        // With the window's own sorting order and index, the layer lands directly beneath it.
        m_modalLayer->SetSortingOrder(window->SortingOrder());
        AddChildAt(m_modalLayer, IndexOf(*window));
    }
    m_isPlacingModalLayer = false;
}

void Root::ShowPopup(const std::shared_ptr<Widget>& popup, const std::shared_ptr<Widget>& target) {
    if (!popup) throw std::invalid_argument("A popup must be a widget");
    // Takes a popup that is already showing off the stack, so that it is not listed twice.
    HidePopup(popup);
    m_popups.push_back(popup);
    popup->SetSortingOrder(std::numeric_limits<int>::max());
    AddChild(popup);

    const Vector2 touch = Stage::Instance().TouchPosition();
    const Vector2 top = target ? target->LocalToRoot({0, 0}) : GlobalToLocal(touch);
    const Vector2 bottom = target ? target->LocalToRoot(target->Size()) : top;
    // In a root 600 high, a popup 100 high for a target from 500 to 540 would end at 640, so it
    // goes to 400 instead. Too far right, it is lined up with the target's right edge.
    Vector2 corner(top.x, bottom.y);
    if (corner.x + popup->Width() > Width()) corner.x = bottom.x - popup->Width();
    if (corner.y + popup->Height() > Height()) corner.y = top.y - popup->Height();
    // The corner is that of the box, so the distance between position and box is added. The limit
    // of 0 keeps the top left in view when neither side has room.
    popup->SetPosition(glm::round(glm::max(corner, 0.0f)) + popup->Position() - popup->Box().Min());
}

void Root::HidePopup(const std::shared_ptr<Widget>& popup) {
    // Null selects the whole stack, and a popup that is not listed selects nothing.
    const auto first = popup ? std::ranges::find(m_popups, popup, &std::weak_ptr<Widget>::lock) : m_popups.begin();
    // The stack is cut before the widgets are removed, so whatever the removal sets off finds it
    // already up to date.
    const std::vector hidden(first, m_popups.end());
    m_popups.erase(first, m_popups.end());
    for (const auto& entry : hidden) {
        if (const auto widget = entry.lock()) RemoveChild(*widget);
    }
}

bool Root::HasPopup() const {
    // A listed popup may have been taken from the root by other means, so its parent is checked as
    // well.
    return std::ranges::any_of(
        m_popups, [this](const auto& popup) { return !popup.expired() && popup.lock()->Parent() == this; });
}

bool Root::WasJustDismissed(const Widget& popup) const {
    return std::ranges::any_of(m_dismissed, [&](const auto& entry) { return entry.lock().get() == &popup; });
}

void Root::DismissPopups(const DisplayObject& touched) {
    m_dismissed.clear();
    while (!m_popups.empty()) {
        const auto popup = m_popups.back().lock();
        const bool isShowing = popup && popup->Parent() == this;
        const Container* box = isShowing ? popup->Display()->AsContainer() : nullptr;
        // A touch inside a popup spares it and those beneath it, while newer ones are already
        // gone.
        if (isShowing && (popup->Display().get() == &touched || (box && box->IsAncestorOf(touched)))) return;
        m_popups.pop_back();
        if (isShowing) {
            m_dismissed.push_back(popup);
            RemoveChild(*popup);
        }
    }
}

}  // namespace Engine::Gui
