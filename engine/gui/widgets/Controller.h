#pragma once

#include <string>
#include <vector>

#include "engine/gui/EventDispatcher.h"
#include "engine/scene/Value.h"

namespace Engine::Gui {

/// The state of a component: a list of named pages, one of them selected, that show, hide and change its widgets.
class Controller : public EventDispatcher {
public:
    /// Starts on the first page.
    Controller(std::string name, std::vector<std::string> pages);

    const std::string& Name() const { return m_name; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    /// -1 when there is no such page.
    int IndexOf(std::string_view page) const;

    /// The page that a package names, or gives the index of. Throws FormatError.
    int PageFrom(const Value& page) const;

    /// -1 is no page. Throws std::out_of_range for any other that does not exist.
    int SelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int index);
    std::string SelectedPage() const;
    void SetSelectedPage(const std::string& page);
    int PreviousIndex() const { return m_previous; }

    EventListener& OnChanged() { return On(EventType::Changed); }

    /// Hides the widget on the pages that are not listed.
    void ShowOn(const std::shared_ptr<Widget>& widget, std::vector<int> pages);
    /// Gives a property a value on one page. On the pages that give it none it is as it was at the first such call.
    void SetOn(const std::shared_ptr<Widget>& widget, int page, const std::string& key, Value value);
    /// For the widgets that mirror the page. Raised before OnChanged, and not cleared with it.
    Event<>& Followers() { return m_followers; }
    /// Applies the selected page now.
    void Apply();

private:
    struct Showing {
        std::weak_ptr<Widget> widget;
        std::vector<int> pages;
        bool isHiding = false;
    };

    struct Change {
        std::weak_ptr<Widget> widget;
        std::string key;
        Value otherwise;
        std::vector<Value> byPage;
    };

    std::string m_name;
    std::vector<std::string> m_pages;
    int m_selected;
    int m_previous = -1;
    std::vector<Showing> m_showings;
    std::vector<Change> m_changes;
    Event<> m_followers;
};

}  // namespace Engine::Gui
