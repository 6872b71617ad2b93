/*
 * Fills itself with items from a pool, lays them out in lines and keeps track of which are
 * selected. In a list that is not virtual each child is an item: SetItemCount fits the children to
 * the count and LayOutChildren places them. A virtual list only notes the count there and leaves
 * its children to LayOutVirtual, so child indexes are turned into item indexes by
 * ChildIndexToItemIndex. Clicks come in through OnEvent, change the selection and are then sent on
 * as ClickItem.
 */
#include "engine/gui/widgets/List.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/ScrollPane.h"

namespace Engine::Gui {

constexpr auto NamesOf(ListLayout) {
    return std::array{"column", "row", "wrapRows", "wrapColumns"};
}

constexpr auto NamesOf(SelectionMode) {
    return std::array{"none", "single", "multiple"};
}

// The index into a Vector2 of the direction in which lines follow one another: 1, downwards, for
// Column and WrapRows, and 0 for the others. Items within a wrapped line run the other way.
int List::Along() const {
    return m_arrangement.layout == ListLayout::Column || m_arrangement.layout == ListLayout::WrapRows ? 1 : 0;
}

bool List::Wraps() const {
    return m_arrangement.layout == ListLayout::WrapRows || m_arrangement.layout == ListLayout::WrapColumns;
}

void List::SetArrangement(const Arrangement& arrangement) {
    m_arrangement = arrangement;
    m_lineExtents.clear();
    m_needsRendering = true;
    InvalidateLayout();
}

std::string List::UrlOf(int index) const {
    std::string url = itemProvider(index).value_or("");
    return url.empty() ? defaultItem : url;
}

std::shared_ptr<Widget> List::AddItemFromPool(const std::string& url) {
    auto item = m_pool->GetObject(url.empty() ? defaultItem : url);
    if (item) AddChild(item);
    return item;
}

void List::RemoveChildToPoolAt(int index) {
    m_pool->ReturnObject(GetChildAt(index));
}

void List::RemoveChildrenToPool() {
    // Works on a copy, because returning an item takes it out of Children().
    for (const auto& item : std::vector(Children().rbegin(), Children().rend())) m_pool->ReturnObject(item);
}

void List::SetItemCount(int count) {
    if (count < 0) throw std::invalid_argument("A list cannot have fewer than no items");
    // Children added one by one may already be more, and are only rendered again.
    if (!m_isVirtual && count > std::max(kMostPlainItems, ChildCount()))
        throw std::invalid_argument(
            fmt::format("A list that is not virtual cannot have more than {} items", kMostPlainItems));
    const auto keepAlive = shared_from_this();
    std::erase_if(m_selection, [count](int index) { return index >= count; });
    if (m_isVirtual) {
        m_virtualCount = count;
        m_needsRendering = true;
        InvalidateLayout();
        EnsureLayout();
        return;
    }

    while (ChildCount() > count) RemoveChildToPoolAt(ChildCount() - 1);
    // The renderer is outside code that may remove children or destroy the list. The index may
    // equal ChildCount(), which appends an item, but must not pass it.
    for (int index = 0; index < count && index <= ChildCount() && !IsDestroyed(); ++index) {
        const bool fits = index < ChildCount() && (!itemProvider || IsRightKind(*GetChildAt(index), index));
        if (!fits) {
            // Fetched before the old child goes, so that a failure leaves that child in place.
            const auto item = m_pool->GetObject(UrlOf(index));
            if (!item) return;
            // Removing and adding a child shifts the selection. Replacing item 2 while {2, 4} is
            // selected would leave {4}: the removal drops 2 and turns 4 into 3, and the insertion
            // only moves 3 back. The copy restores both.
            const std::vector<int> selection = m_selection;
            if (index < ChildCount()) RemoveChildToPoolAt(index);
            AddChildAt(item, index);
            m_selection = selection;
        }
        itemRenderer(index, GetChildAt(index));
    }
    ShowSelection();
}

bool List::IsRightKind(const Widget& item, int index) const {
    return item.Display()->packageItem() == Package::GetItemByUrl(UrlOf(index));
}

void List::OnChildAdded(int index) {
    if (const auto button = std::dynamic_pointer_cast<Button>(Children()[index])) {
        // When the list handles selection, a click must not make the button change itself as well.
        button->changesOnClick = selectionMode == SelectionMode::None;
        if (selectionMode != SelectionMode::None) button->SetSelected(false);
    }
    // The selection holds item indexes, which do not shift when a virtual list adds or removes a
    // child.
    if (m_isVirtual) return;
    Stretch(*Children()[index]);
    for (int& selected : m_selection) selected += selected >= index ? 1 : 0;
}

void List::OnChildRemoved(int index) {
    if (m_isVirtual) return;
    // With {1, 3} selected, removing child 1 leaves {2}.
    std::erase(m_selection, index);
    for (int& selected : m_selection) selected -= selected > index ? 1 : 0;
}

void List::SetSelectedIndex(int index) {
    m_selection.clear();
    AddSelection(index);
}

void List::AddSelection(int index) {
    // Outside Multiple everything old goes, even if the new index is out of range. In Multiple a
    // repeated index moves to the end: adding 1 to {1, 4} gives {4, 1}.
    std::erase_if(m_selection, [&](int old) { return old == index || selectionMode != SelectionMode::Multiple; });
    if (index >= 0 && index < ItemCount() && selectionMode != SelectionMode::None) m_selection.push_back(index);
    ShowSelection();
}

void List::RemoveSelection(int index) {
    std::erase(m_selection, index);
    ShowSelection();
}

void List::ShowSelection() {
    for (int i = 0; i < ChildCount() && selectionMode != SelectionMode::None; ++i) {
        if (const auto button = std::dynamic_pointer_cast<Button>(Children()[i]))
            button->SetSelected(std::ranges::count(m_selection, ChildIndexToItemIndex(i)) > 0);
    }
}

void List::ClickItem(const EventContext& click) {
    // Climbs from the widget that was hit to the direct child that holds it. A click on the list
    // itself finds no such child and ends in null.
    Widget* item = dynamic_cast<Widget*>(click.initiator.get());
    while (item && item->Parent() != this) item = item->Parent();
    if (!item) return;

    const auto context = std::make_shared<EventContext>(EventType::ClickItem);
    context->item = SharedFrom(item);
    context->input = click.input;
    const int index = ChildIndexToItemIndex(IndexOf(*item));
    if (selectionMode == SelectionMode::Multiple && std::ranges::count(m_selection, index) > 0)
        RemoveSelection(index);
    else
        AddSelection(index);
    Dispatch(context);
}

void List::OnEvent(EventContext& context) {
    Component::OnEvent(context);
    if (context.type == EventType::Click) ClickItem(context);
}

void List::OnDispose() {
    // Dropped first, so that none of them is called while the children are torn down.
    itemRenderer = nullptr;
    itemProvider = nullptr;
    itemPositionOffset = nullptr;
    Component::OnDispose();
    m_pool->Clear();
}

void List::Stretch(Widget& item) const {
    if (!m_arrangement.stretchesItems || Wraps()) return;
    Vector2 size = item.Size();
    size[Across()] = Size()[Across()];
    item.SetSize(size);
}

// The free space times the alignment's value over 2, so that 0, 1 and 2 give none, half and all of
// it. Content larger than the list counts as no free space and starts at 0.
Vector2 List::AlignmentOffset(Vector2 content) const {
    const Vector2 share(static_cast<int>(m_arrangement.align), static_cast<int>(m_arrangement.verticalAlign));
    return glm::max(Size() - content, 0.0f) * share / 2.0f;
}

void List::Place(int index, const std::shared_ptr<Widget>& item, Vector2 corner) const {
    // Such an item is positioned by its pivot: with pivot (0.5, 0.5), size 40 by 20 and corner
    // (10, 10) it goes to (30, 20), before any offset from itemPositionOffset.
    const Vector2 anchor = item->PivotIsAnchor() ? item->Pivot() * item->Size() : Vector2(0, 0);
    item->SetPosition(corner + anchor + itemPositionOffset(index, item));
}

void List::Layout() {
    m_isVirtual ? LayOutVirtual() : LayOutChildren();
}

// Corners are found first and items placed after, since the alignment needs the size of the whole
// content. Wrapped rows 100 wide, with a gap of 10 and items of 40 by 20, put two at x 0 and 50. A
// third would end at 140, so it starts a new line at (0, 30).
void List::LayOutChildren() {
    const auto items = Children();
    std::vector<Vector2> corners;
    Vector2 pen(0, 0);
    Vector2 reach(0, 0);
    bool isFirst = true;
    for (const auto& item : items) {
        Stretch(*item);
        if (item->IsShown()) {
            const bool fits = Wraps() && pen[Across()] + item->Size()[Across()] <= Size()[Across()];
            // The exchange stands first so that the flag is cleared even by an item that fits. The
            // first shown item never opens a new line, however wide it is.
            if (!std::exchange(isFirst, false) && !fits) {
                pen[Across()] = 0;
                pen[Along()] = reach[Along()] + m_arrangement.gap[Along()];
            }
            reach = glm::max(reach, pen + item->Size());
        }
        corners.push_back(pen);
        pen[Across()] += item->IsShown() ? item->Size()[Across()] + m_arrangement.gap[Across()] : 0;
    }

    for (size_t i = 0; i < items.size(); ++i) Place(static_cast<int>(i), items[i], corners[i] + AlignmentOffset(reach));
    m_reach = reach;
    if (GetScrollPane()) GetScrollPane()->SetContentSize(reach);
}

void List::ScrollToView(int index, bool animated, bool atStart) {
    if (index < 0 || index >= ItemCount() || !GetScrollPane()) return;
    const auto keepAlive = shared_from_this();
    // A virtual item's place is an estimate until it has been in view, so a jump is made again.
    for (int tries = m_isVirtual && !animated ? 3 : 1; tries > 0 && index < ItemCount(); --tries) {
        EnsureLayout();
        GetScrollPane()->ScrollToView(m_isVirtual ? VirtualBox(index) : GetChildAt(index)->Box(), animated, atStart);
    }
    EnsureLayout();
}

void List::ResizeToFit(int count) {
    EnsureLayout();
    count = std::clamp(count, 0, ItemCount());
    float length = 0;
    // For a virtual list only the last counted item is measured. Otherwise all are compared,
    // because an earlier item in a wrapped line can reach further than the last.
    for (int index = m_isVirtual ? std::max(count - 1, 0) : 0; index < count; ++index) {
        if (m_isVirtual || Children()[index]->IsShown())
            length = std::max(length, (m_isVirtual ? VirtualBox(index) : Children()[index]->Box()).Max()[Along()]);
    }
    Vector2 size = Size();
    // The boxes include the alignment offset, which is gone once the list fits its content. In a
    // column 300 high, 100 of centred content ends at 200, and taking off the offset of 100 gives
    // 100.
    size[Along()] = length - (count > 0 ? AlignmentOffset(m_reach)[Along()] : 0);
    SetSize(size);
}

const PropertyTable& List::Properties() const {
    // These parts are written through SetArrangement, so that a change also asks for a new layout.
    const auto arrangement = [](std::string_view name, auto field) {
        return PartOf(name, &List::GetArrangement, &List::SetArrangement, field);
    };
    static const PropertyTable table{&Component::Properties(),
                                     {
                                         Member("list", &List::defaultItem),
                                         Member("selection", &List::selectionMode),
                                         arrangement("layout", &Arrangement::layout),
                                         arrangement("gap", &Arrangement::gap),
                                         arrangement("align", &Arrangement::align),
                                         arrangement("verticalAlign", &Arrangement::verticalAlign),
                                         arrangement("stretchItems", &Arrangement::stretchesItems),
                                         Accessors("selectedIndex", &List::SelectedIndex, &List::SetSelectedIndex),
                                     }};
    return table;
}

}  // namespace Engine::Gui
