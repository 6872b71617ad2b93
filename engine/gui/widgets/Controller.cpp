/*
 * Keeps one selected page and pushes what it means out to widgets. ShowOn and SetOn only record
 * rules; Apply carries them out, and SetSelectedIndex calls it for a new page before it tells
 * followers and listeners. Widgets are held weakly, so a rule whose widget is gone is passed over.
 */
#include "engine/gui/widgets/Controller.h"

#include <utility>

#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

Controller::Controller(std::string name, std::vector<std::string> pages)
    : m_name(std::move(name)), m_pages(std::move(pages)), m_selected(m_pages.empty() ? -1 : 0) {}

int Controller::IndexOf(std::string_view page) const {
    const auto found = std::ranges::find(m_pages, page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

// Takes a number as an index and anything else as a name. Unlike SetSelectedIndex it refuses -1,
// so an unknown name fails in the same way as a bad index.
int Controller::PageFrom(const Value& page) const {
    const int index = page.IsNumber() ? FromValue<int>(page) : IndexOf(page.AsText());
    if (index < 0 || index >= PageCount())
        throw FormatError(fmt::format("controller \"{}\" has no page \"{}\"", m_name,
                                      page.IsNumber() ? std::to_string(index) : page.AsText()));
    return index;
}

void Controller::SetSelectedIndex(int index) {
    if (index < -1 || index >= PageCount())
        throw std::out_of_range(fmt::format("Controller \"{}\" has no page {}", m_name, index));
    if (index == m_selected) return;
    // A listener may drop the last reference to the controller while the calls below still run.
    const auto keepAlive = shared_from_this();
    m_previous = std::exchange(m_selected, index);
    Apply();
    m_followers.Raise();
    Dispatch(EventType::Changed);
}

std::string Controller::SelectedPage() const {
    return m_selected < 0 ? std::string() : m_pages[m_selected];
}

void Controller::SetSelectedPage(const std::string& page) {
    if (IndexOf(page) < 0) throw std::out_of_range(fmt::format("Controller \"{}\" has no page \"{}\"", m_name, page));
    SetSelectedIndex(IndexOf(page));
}

void Controller::ShowOn(const std::shared_ptr<Widget>& widget, std::vector<int> pages) {
    m_showings.push_back({widget, std::move(pages)});
}

void Controller::SetOn(const std::shared_ptr<Widget>& widget, int page, const std::string& key, Value value) {
    auto change =
        std::ranges::find_if(m_changes, [&](auto& it) { return it.widget.lock() == widget && it.key == key; });
    // Page values start out null, which marks a page without a value of its own. With two pages
    // and a value only on page 1, Apply writes that value on page 1 and the stored original on
    // page 0.
    if (change == m_changes.end())
        change = m_changes.insert(change, {widget, key, widget->GetProperty(key), std::vector<Value>(m_pages.size())});
    change->byPage.at(page) = std::move(value);
}

void Controller::Apply() {
    for (size_t i = 0; i < m_showings.size(); ++i) {
        Showing& showing = m_showings[i];
        const bool hides = std::ranges::find(showing.pages, m_selected) == showing.pages.end();
        const auto widget = showing.widget.lock();
        // The widget counts the showings that hide it, so each one adds or takes away 1 only when
        // its own state flips. Counting on every Apply would upset the balance.
        if (widget && std::exchange(showing.isHiding, hides) != hides) {
            widget->m_hidingPages += hides ? 1 : -1;
            widget->RefreshAppearance();
        }
    }
    for (size_t i = 0; i < m_changes.size(); ++i) {
        const Change& change = m_changes[i];
        const bool isSet = m_selected >= 0 && !change.byPage[m_selected].IsNull();
        if (const auto widget = change.widget.lock())
            widget->SetProperty(change.key, isSet ? change.byPage[m_selected] : change.otherwise);
    }
}

}  // namespace Engine::Gui
