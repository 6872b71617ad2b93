#pragma once

#include "engine/gui/widgets/Button.h"

namespace Engine::Gui {

class PopupMenu;

/// A button whose title is one of several items, and which drops them down when clicked.
class ComboBox : public Button {
public:
    /// The URL of the popup menu's component; UIConfig::popupMenu when empty.
    std::string dropdown;
    int visibleItemCount = 8;

    /// Setting them keeps the selected index if it can, and else selects the first.
    const std::vector<std::string>& Items() const { return m_items; }
    void SetItems(std::vector<std::string> items);
    /// What each item stands for. Optional.
    std::vector<std::string> values;

    /// -1 for none. Setting either raises no event; OnChanged is the player's choice of another item.
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);
    std::string SelectedValue() const;
    void SetSelectedValue(const std::string& value);

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;
    void OnDispose() override;

private:
    void DropDown();
    void Choose(int index);

    std::vector<std::string> m_items;
    int m_selectedIndex = -1;
    std::shared_ptr<PopupMenu> m_menu;
};

}  // namespace Engine::Gui
