#pragma once

#include "engine/gui/Ticker.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

class Controller;
class ScrollPane;
class Transition;

/// Which children draw on top: the last, the first, or those nearest to the apex.
enum class ChildrenRenderOrder { Ascending, Descending, Arch };

enum class ScrollAxes { None, Horizontal, Vertical, Both };

/// A widget that owns others, with its controllers and transitions. It may clip or scroll them.
class Component : public Widget {
public:
    Component();
    ~Component() override;

    const std::vector<std::shared_ptr<Widget>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// Throws std::out_of_range.
    std::shared_ptr<Widget> GetChildAt(int index) const;
    /// The first child of that name; none when it is missing or no T. "frame.title" looks inside a child.
    template <class T = Widget>
    std::shared_ptr<T> GetChild(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(FindChild(name));
    }
    /// -1 for a widget that is not a child.
    int IndexOf(const Widget& child) const;
    bool IsAncestorOf(const Widget& widget) const;
    /// Widgets nest at most this deep, so that every walk of the tree stays short and on the stack.
    static constexpr int kDeepestNesting = 256;

    /// Takes the child from its old parent, or moves it if it is here already. The index is clamped to the children
    /// of the same sorting order. Throws std::invalid_argument for no widget, and for one that contains this.
    void AddChild(std::shared_ptr<Widget> child);
    void AddChildAt(std::shared_ptr<Widget> child, int index);
    void SetChildIndex(Widget& child, int index);
    void RemoveChild(Widget& child, bool dispose = false);
    void RemoveChildAt(int index, bool dispose = false);
    void RemoveChildren(bool dispose = false);

    /// None when missing.
    std::shared_ptr<Controller> GetController(std::string_view name) const;
    std::shared_ptr<Transition> GetTransition(std::string_view name) const;
    void AddController(std::shared_ptr<Controller> controller);
    void AddTransition(std::shared_ptr<Transition> transition);

    /// Its display object.
    Container& GetContainer() const { return static_cast<Container&>(*Display()); }
    /// Whether its own box takes the touches that miss its children.
    bool Opaque() const { return GetContainer().Opaque(); }
    void SetOpaque(bool opaque) { GetContainer().SetOpaque(opaque); }
    bool Clips() const { return GetContainer().ClipRect().has_value(); }
    void SetClips(bool clips);

    /// Scrolling also makes it clip and opaque.
    ScrollAxes Scroll() const;
    void SetScroll(ScrollAxes axes);
    /// None until it has been made to scroll.
    const std::shared_ptr<ScrollPane>& GetScrollPane() const { return m_scrollPane; }

    ChildrenRenderOrder RenderOrder() const { return m_renderOrder; }
    void SetRenderOrder(ChildrenRenderOrder order);
    int ApexIndex() const { return m_apexIndex; }
    void SetApexIndex(int index);

    /// Layout waits for the next draw; this does it now.
    void EnsureLayout() { m_layoutTicker.Flush(); }
    void InvalidateLayout();

    /// What UIConfig::playSound gets for a click on it; its `id` when empty.
    std::string sound;

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;
    void OnSizeChanged() override;
    void OnDispose() override;

    /// Its package has given it its children and controllers, but not yet its own properties.
    virtual void BindParts() {}
    /// Its package has built it completely.
    virtual void OnConstructed() {}

    virtual void OnChildAdded(int /*index*/) {}
    virtual void OnChildRemoved(int /*index*/) {}
    virtual void OnChildrenReordered() {}
    /// Places the children, and tells the scroll pane how far they reach.
    virtual void Layout();
    virtual bool HasLayout() const { return m_scrollPane != nullptr; }
    virtual void OnScrolled() {}
    virtual bool IsClickable() const { return HasListener(EventType::Click); }

private:
    friend class Builder;
    friend class ScrollPane;

    std::shared_ptr<Widget> FindChild(std::string_view name) const;
    int ClampIndex(const Widget& child, int index) const;
    void OrderDisplays();

    std::vector<std::shared_ptr<Widget>> m_children;
    /// Holds the children's display objects: the component's own, unless it scrolls.
    std::shared_ptr<Container> m_content;
    std::vector<std::shared_ptr<Controller>> m_controllers;
    std::vector<std::shared_ptr<Transition>> m_transitions;
    std::shared_ptr<ScrollPane> m_scrollPane;
    ChildrenRenderOrder m_renderOrder = ChildrenRenderOrder::Ascending;
    int m_apexIndex = 0;
    bool m_isLayingOut = false;
    Ticker m_layoutTicker;
};

}  // namespace Engine::Gui
