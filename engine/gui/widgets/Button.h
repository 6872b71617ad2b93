#pragma once

#include "engine/gui/widgets/Label.h"

namespace Engine::Gui {

enum class ButtonMode {
    Common,
    /// A click turns it on or off.
    Check,
    /// A click turns it on.
    Radio,
};

/// A label to click. Its controller "button" follows its state through whichever of the pages "up", "over", "down",
/// "selected" and "disabled" it has; without "selected", a selected button shows "down".
class Button : public Label {
public:
    Button() { SetOpaque(true); }

    ButtonMode mode = ButtonMode::Common;
    /// Off for a list's items, whose selection is the list's business.
    bool changesOnClick = true;

    /// Setting it raises no event.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);

    /// Clicking it selects the page. As a check or radio button it is selected exactly while the page is, so buttons
    /// that share a controller are a radio group.
    void Link(const std::shared_ptr<Controller>& controller, int page);
    std::shared_ptr<Controller> LinkedController() const { return m_linked.lock(); }

    /// As if the player had clicked it.
    void FireClick() { Dispatch(EventType::Click); }
    /// A click changed whether it is selected.
    EventListener& OnChanged() { return On(EventType::Changed); }

    void SetGrayed(bool grayed) override;

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;
    bool IsClickable() const override { return true; }

private:
    void Click();
    void FollowLink();
    void ShowState();

    std::weak_ptr<Controller> m_linked;
    int m_linkedPage = 0;
    bool m_selected = false;
    bool m_isPressed = false;
    bool m_isHovered = false;
    std::string_view m_shownPage = "up";
};

}  // namespace Engine::Gui
