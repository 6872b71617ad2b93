/*
 * A button that shows the chosen item as its title and offers the others in a popup menu. A click
 * runs DropDown, which refills the menu from the current items, and a picked entry comes back
 * through Choose. Every change of selection passes through SetSelectedIndex, which keeps index and
 * title in step.
 */
#include "engine/gui/widgets/ComboBox.h"

#include "engine/gui/widgets/PopupMenu.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/Root.h"

namespace Engine::Gui {
namespace {

std::vector<std::string> TextsFrom(const Value& list) {
    std::vector<std::string> texts;
    for (const Value& text : list.AsList()) texts.push_back(text.AsText());
    return texts;
}

}  // namespace

void ComboBox::SetItems(std::vector<std::string> items) {
    m_items = std::move(items);
    // Runs even when the index stays, because the item's text may have changed. An empty list ends
    // at -1 with an empty title.
    SetSelectedIndex(m_selectedIndex >= 0 && m_selectedIndex < std::ssize(m_items) ? m_selectedIndex : 0);
}

void ComboBox::SetSelectedIndex(int index) {
    // Anything out of range becomes -1, so the item below is read only with a valid index.
    m_selectedIndex = index >= 0 && index < std::ssize(m_items) ? index : -1;
    SetTitle(m_selectedIndex < 0 ? std::string() : m_items[index]);
}

std::string ComboBox::SelectedValue() const {
    // The values may be fewer than the items; an item without one gives an empty string.
    return m_selectedIndex >= 0 && m_selectedIndex < std::ssize(values) ? values[m_selectedIndex] : std::string();
}

void ComboBox::SetSelectedValue(const std::string& value) {
    const auto found = std::ranges::find(values, value);
    SetSelectedIndex(found == values.end() ? -1 : static_cast<int>(found - values.begin()));
}

void ComboBox::DropDown() {
    if (!m_menu) m_menu = PopupMenu::Create(dropdown);
    // Without this, the click that dismissed the menu would open it again at once.
    if (Root::Instance().WasJustDismissed(*m_menu->ContentPane())) return;
    m_menu->ClearItems();
    // Each callback captures its own index by value, which matches the items because the menu is
    // refilled at every opening.
    for (int index = 0; index < std::ssize(m_items); ++index)
        m_menu->AddItem(m_items[index], EventCallback(this, [this, index](EventContext&) { Choose(index); }));
    m_menu->visibleItemCount = visibleItemCount;
    m_menu->ContentPane()->SetWidth(Width());
    m_menu->Show(SharedFrom(this));
    m_menu->GetList()->SetSelectedIndex(m_selectedIndex);
    m_menu->GetList()->ScrollToView(m_selectedIndex);
}

void ComboBox::Choose(int index) {
    // Picking the current item again is no change and raises no event.
    if (index == m_selectedIndex) return;
    SetSelectedIndex(index);
    Dispatch(EventType::Changed);
}

void ComboBox::OnEvent(EventContext& context) {
    Button::OnEvent(context);
    if (context.type == EventType::Click)
        DropDown();
    else if (context.type == EventType::RemovedFromStage && m_menu)
        m_menu->ContentPane()->RemoveFromParent();
}

void ComboBox::OnDispose() {
    // The box keeps its menu for reuse between openings, so it also has to dispose of it.
    if (m_menu) m_menu->Dispose();
    Button::OnDispose();
}

const PropertyTable& ComboBox::Properties() const {
    static const PropertyTable table{
        &Button::Properties(),
        {
            Member("dropdown", &ComboBox::dropdown),
            Member("visibleItemCount", &ComboBox::visibleItemCount),
            Accessors("selectedIndex", &ComboBox::SelectedIndex, &ComboBox::SetSelectedIndex),
            Setting<ComboBox>("items", [](ComboBox& box, const Value& items) { box.SetItems(TextsFrom(items)); }),
            Setting<ComboBox>("values", [](ComboBox& box, const Value& texts) { box.values = TextsFrom(texts); }),
        }};
    return table;
}

}  // namespace Engine::Gui
