#pragma once

#include "engine/gui/widgets/List.h"

namespace Engine::Gui {

/// A list of choices that pops up over the root, and goes when one is clicked or anything else is touched.
/// Its component has a list named "list" and is resized to fit it.
class PopupMenu : public Object {
public:
    /// An empty URL is UIConfig::popupMenu. Throws std::invalid_argument unless it names such a component.
    static std::shared_ptr<PopupMenu> Create(const std::string& url = {});
    static std::shared_ptr<PopupMenu> Create(std::shared_ptr<Component> pane);

    /// Gives the item, whose title is the caption. The callback's context is the list's ClickItem.
    std::shared_ptr<Widget> AddItem(const std::string& caption, EventCallback callback = {});
    void ClearItems();
    int ItemCount() const { return m_list->ChildCount(); }

    /// Below the target, or above where there is no room; without one, at the touch.
    void Show(const std::shared_ptr<Widget>& target = nullptr);
    void Hide();

    const std::shared_ptr<Component>& ContentPane() const { return m_pane; }
    const std::shared_ptr<List>& GetList() const { return m_list; }
    /// More items than this scroll.
    int visibleItemCount = 8;

    void Dispose() { m_pane->Dispose(); }
    bool IsDestroyed() const override { return m_pane->IsDestroyed(); }

private:
    PopupMenu() = default;
    void Choose(EventContext& context);

    std::shared_ptr<Component> m_pane;
    std::shared_ptr<List> m_list;
    std::vector<EventCallback> m_callbacks;
};

}  // namespace Engine::Gui
