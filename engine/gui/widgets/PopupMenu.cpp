/*
 * Wraps a component with a list into a menu whose items each have a callback. Create ties the list
 * to the pane and sends its clicks to Choose, AddItem keeps m_callbacks in step with the list's
 * children, and Show sizes the pane before it opens.
 */
#include "engine/gui/widgets/PopupMenu.h"

#include "engine/gui/UIConfig.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Root.h"

namespace Engine::Gui {

std::shared_ptr<PopupMenu> PopupMenu::Create(const std::string& url) {
    const std::string& resource = url.empty() ? UIConfig::popupMenu : url;
    return Create(std::dynamic_pointer_cast<Component>(Package::CreateObjectFromUrl(resource)));
}

std::shared_ptr<PopupMenu> PopupMenu::Create(std::shared_ptr<Component> pane) {
    const std::shared_ptr<PopupMenu> menu(new PopupMenu);
    menu->m_list = pane ? pane->GetChild<List>("list") : nullptr;
    if (!menu->m_list) throw std::invalid_argument("A popup menu needs a component with a list named \"list\"");
    menu->m_pane = std::move(pane);
    menu->m_list->RemoveChildrenToPool();
    // The list must follow the pane's size, as Show changes only the pane's height.
    menu->m_list->GetRelations().ClearFor(*menu->m_pane);
    menu->m_list->AddRelation(*menu->m_pane, RelationType::Size);
    menu->m_list->OnClickItem().Add(menu.get(), &PopupMenu::Choose);
    return menu;
}

std::shared_ptr<Widget> PopupMenu::AddItem(const std::string& caption, EventCallback callback) {
    auto item = m_list->AddItemFromPool();
    if (item) {
        item->SetText(caption);
        item->SetEnabled(true);
        m_callbacks.resize(m_list->ChildCount());
        m_callbacks.back() = std::move(callback);
    }
    return item;
}

void PopupMenu::ClearItems() {
    m_list->RemoveChildrenToPool();
    m_callbacks.clear();
}

void PopupMenu::Show(const std::shared_ptr<Widget>& target) {
    const float listHeight = m_list->Height();
    m_list->ResizeToFit(visibleItemCount);
    const float growth = m_list->Height() - listHeight;
    // The list was resized only to measure it. If it goes from 100 to 160, it is put back to 100
    // and the pane grows by 60, which the size relation passes on to the list.
    m_list->SetHeight(listHeight);
    m_pane->SetHeight(m_pane->Height() + growth);
    Root::Instance().ShowPopup(m_pane, target);
}

void PopupMenu::Hide() {
    Root::Instance().HidePopup(m_pane);
}

void PopupMenu::Choose(EventContext& context) {
    // Found before the menu closes and before the callback runs, as the callback may change the
    // items.
    const auto index = static_cast<size_t>(m_list->IndexOf(*context.item));
    m_list->ClearSelection();
    Hide();
    if (index < m_callbacks.size()) m_callbacks[index](context);
}

}  // namespace Engine::Gui
