#pragma once

#include "engine/gui/text/TextFormat.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/ObjectPool.h"

namespace Engine::Gui {

enum class ListLayout {
    Column,
    Row,
    /// Left to right, in as many rows as it takes.
    WrapRows,
    /// Top to bottom, in as many columns as it takes.
    WrapColumns,
};

enum class SelectionMode { None, Single, Multiple };

using ListItemRenderer = Delegate<void(int, std::shared_ptr<Widget>)>;
using ListItemProvider = Delegate<std::optional<std::string>(int)>;
using ListItemPositionOffset = Delegate<Vector2(int, std::shared_ptr<Widget>)>;

/// A component that lines up its children, which are its items and come from a pool.
///
/// A virtual list has children only for the items in view, and hands them on as it scrolls. Its children are its own
/// business: the game sets the item count and fills items in `itemRenderer`.
///
/// Spread over List.cpp and ListVirtual.cpp (the virtual list).
class List : public Component {
public:
    /// The URL of an item, unless `itemProvider` gives one.
    std::string defaultItem;
    /// Fills the widget for an item.
    ListItemRenderer itemRenderer;
    ListItemProvider itemProvider;
    /// Moves an item from its place in the line.
    ListItemPositionOffset itemPositionOffset;

    struct Arrangement {
        ListLayout layout = ListLayout::Column;
        Vector2 gap{0, 0};
        /// Of items that do not fill the list.
        HorizontalAlign align = HorizontalAlign::Left;
        VerticalAlign verticalAlign = VerticalAlign::Top;
        /// Makes a column's items as wide as the list, and a row's as high.
        bool stretchesItems = true;
    };
    const Arrangement& GetArrangement() const { return m_arrangement; }
    void SetArrangement(const Arrangement& arrangement);

    /// Items of a list that is not virtual, each a widget of its own, made and rendered in the one call that sets the
    /// count: more would hold a frame for seconds. A virtual list takes any count.
    static constexpr int kMostPlainItems = 4096;
    /// Adds or pools children to match, and renders every item that has a child. Throws for a count below 0, or past
    /// `kMostPlainItems` in a list that is not virtual and has fewer children.
    int ItemCount() const { return m_isVirtual ? m_virtualCount : ChildCount(); }
    void SetItemCount(int count);
    /// Renders the items again.
    void Refresh() { SetItemCount(ItemCount()); }

    /// Empties the list, and makes it scroll if it does not. There is no way back.
    void SetVirtual();
    bool IsVirtual() const { return m_isVirtual; }
    int ChildIndexToItemIndex(int index) const { return index + m_firstItem; }
    int ItemIndexToChildIndex(int index) const { return index - m_firstItem; }

    ObjectPool& Pool() const { return *m_pool; }
    /// An empty URL is the default item. None, with a logged error, for a bad one.
    std::shared_ptr<Widget> AddItemFromPool(const std::string& url = {});
    void RemoveChildToPoolAt(int index);
    void RemoveChildrenToPool();

    /// Items that are buttons show whether they are selected. Setting the selection raises no event.
    SelectionMode selectionMode = SelectionMode::Single;
    /// The latest to be selected, or -1.
    int SelectedIndex() const { return m_selection.empty() ? -1 : m_selection.back(); }
    void SetSelectedIndex(int index);
    const std::vector<int>& Selection() const { return m_selection; }
    void AddSelection(int index);
    void RemoveSelection(int index);
    void ClearSelection() { SetSelectedIndex(-1); }

    /// Does nothing for an item that does not exist.
    void ScrollToView(int index, bool animated = false, bool atStart = false);
    /// Makes the list as long as its items, or as the first `count` of them.
    void ResizeToFit(int count = std::numeric_limits<int>::max());

    /// After the selection has followed. The context's `item` is the child.
    EventListener& OnClickItem() { return On(EventType::ClickItem); }

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;
    void OnDispose() override;
    void OnChildAdded(int index) override;
    void OnChildRemoved(int index) override;
    void OnScrolled() override;
    void Layout() override;
    bool HasLayout() const override { return true; }

private:
    /// The axis along which lines follow one another, and the one along which a line's items do.
    int Along() const;
    int Across() const { return 1 - Along(); }
    bool Wraps() const;
    std::string UrlOf(int index) const;
    bool IsRightKind(const Widget& item, int index) const;
    void Stretch(Widget& item) const;
    Vector2 AlignmentOffset(Vector2 content) const;
    void Place(int index, const std::shared_ptr<Widget>& item, Vector2 corner) const;
    void ShowSelection();
    void ClickItem(const EventContext& click);
    void LayOutChildren();

    // In ListVirtual.cpp.
    void LayOutVirtual();
    void MeasureLines();
    float LineOffset(int line) const;
    int LineAt(float offset) const;
    void FillView(int firstLine);
    std::shared_ptr<Widget> ShowItem(int index, std::shared_ptr<Widget> item, bool renders);
    int LineCount() const;
    Rect VirtualBox(int index) const;

    Arrangement m_arrangement;
    std::shared_ptr<ObjectPool> m_pool = std::make_shared<ObjectPool>();
    std::vector<int> m_selection;
    /// How far the items reach.
    Vector2 m_reach{0, 0};

    bool m_isVirtual = false;
    bool m_needsRendering = false;
    int m_virtualCount = 0;
    /// The item of the first child.
    int m_firstItem = 0;
    int m_itemsPerLine = 1;
    std::optional<Vector2> m_itemSize;
    /// Of the lines that have been in view and differ from the usual item.
    std::map<int, float> m_lineExtents;
};

}  // namespace Engine::Gui
