// The virtual list: only the items in view exist, measured and laid out as the list scrolls.
#include <utility>

#include "engine/base/Log.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/ScrollPane.h"

namespace Engine::Gui {

void List::SetVirtual() {
    if (m_isVirtual) return;
    RemoveChildrenToPool();
    m_isVirtual = true;
    // LayOutVirtual and FillView use the scroll pane without testing for it, so a virtual list
    // must have one. The axis is the one along which lines follow one another: vertical when
    // Along() is 1, the index of y.
    if (Scroll() == ScrollAxes::None) SetScroll(Along() == 1 ? ScrollAxes::Vertical : ScrollAxes::Horizontal);
}

// The layout reads the scroll position itself, so marking it as out of date is enough to bring in
// the items that have come into view.
void List::OnScrolled() {
    if (m_isVirtual) InvalidateLayout();
}

int List::LineCount() const {
    // Rounds up: 9 items at 4 per line make 8 / 4 + 1 = 3 lines, and 8 items make 7 / 4 + 1 = 2.
    // No items need their own case, since -1 / 4 + 1 would give 1.
    return m_virtualCount == 0 ? 0 : (m_virtualCount - 1) / m_itemsPerLine + 1;
}

// Lines that have not been seen are taken to be as large as the first item.
void List::MeasureLines() {
    // A first item that cannot be made empties the list. The lower bound of 1 keeps lines from
    // having no extent, and the sample goes back to the pool, where FillView can pick it up.
    if (!m_itemSize && m_virtualCount > 0) {
        const auto sample = m_pool->GetObject(UrlOf(0));
        m_virtualCount = sample ? m_virtualCount : 0;
        m_itemSize = sample ? std::optional(glm::max(sample->Size(), 1.0f)) : std::nullopt;
        m_pool->ReturnObject(sample);
    }
    const float gap = m_arrangement.gap[Across()];
    const float pitch = std::max(m_itemSize.value_or(Vector2(1))[Across()] + gap, 1.0f);
    // A line of n items has only n - 1 gaps, so one gap is added to the room: items of 100 with a
    // gap of 10 in a list of 320 give 330 / 110 = 3.
    const int perLine = Wraps() ? std::max(1, Math::FloorToInt((Size()[Across()] + gap) / pitch)) : 1;
    // Extents are stored by line number, and with another number of items per line the same number
    // stands for other items.
    if (std::exchange(m_itemsPerLine, perLine) != perLine) m_lineExtents.clear();
    m_lineExtents.erase(m_lineExtents.lower_bound(LineCount()), m_lineExtents.end());
}

float List::LineOffset(int line) const {
    const float usual = m_itemSize.value_or(Vector2(0))[Along()];
    float offset = static_cast<float>(line) * (usual + m_arrangement.gap[Along()]);
    for (auto seen = m_lineExtents.begin(); seen != m_lineExtents.end() && seen->first < line; ++seen)
        offset += seen->second - usual;
    return offset;
}

int List::LineAt(float offset) const {
    int first = 0;
    for (int end = LineCount(); end - first > 1;) {
        const int middle = first + (end - first) / 2;
        (LineOffset(middle) <= offset ? first : end) = middle;
    }
    return first;
}

Rect List::VirtualBox(int index) const {
    const int line = index / m_itemsPerLine;
    Vector2 size = m_itemSize.value_or(Vector2(0));
    Vector2 corner;
    corner[Along()] = LineOffset(line);
    corner[Across()] = static_cast<float>(index % m_itemsPerLine) * (size[Across()] + m_arrangement.gap[Across()]);
    // A measured line is as long as its longest item, and the boxes of all its items share that
    // extent.
    if (const auto seen = m_lineExtents.find(line); seen != m_lineExtents.end()) size[Along()] = seen->second;
    return Rect::FromCorners(corner, corner + size);
}

void List::LayOutVirtual() {
    ScrollPane& pane = *GetScrollPane();
    // The second round mends what the first did to the position: compensating, or clamping to a shorter content.
    for (int round = 0; round < 2 && !IsDestroyed(); ++round) {
        MeasureLines();
        const Vector2 position = pane.Position();
        const int firstLine = LineAt(position[Along()]);
        // The item count may have shrunk since the last layout, so the old line is held to those
        // that still exist.
        const int oldFirstLine = std::min(m_firstItem / m_itemsPerLine, LineCount());
        // Taken before FillView measures anything, so that the difference afterwards is only what
        // the new measurements added.
        const float oldOffset = LineOffset(oldFirstLine);
        FillView(firstLine);

        // Lines that come in at the start may prove larger than they were taken to be.
        const bool overlapsOldView =
            firstLine < oldFirstLine && oldFirstLine * m_itemsPerLine < m_firstItem + ChildCount();
        Vector2 growth(0, 0);
        growth[Along()] = overlapsOldView ? LineOffset(oldFirstLine) - oldOffset : 0;
        pane.Compensate(growth);

        // LineOffset(LineCount()) counts a gap after the last line, which is taken off here. For
        // an empty list that would leave a negative reach.
        m_reach[Along()] = std::max(LineOffset(LineCount()) - m_arrangement.gap[Along()], 0.0f);
        m_reach[Across()] = Wraps() || !m_arrangement.stretchesItems ? VirtualBox(m_itemsPerLine - 1).Max()[Across()]
                                                                     : Size()[Across()];
        pane.SetContentSize(m_reach);
        if (pane.Position() == position) break;
    }
    // Places are set only after the rounds, because a line measured late shifts all those after
    // it.
    for (int child = 0; child < ChildCount(); ++child) {
        const int index = ChildIndexToItemIndex(child);
        Place(index, GetChildAt(child), VirtualBox(index).Min() + AlignmentOffset(m_reach));
    }
    ShowSelection();
}

void List::FillView(int firstLine) {
    // The flag is used up here, so a second round does not render the staying items again.
    const bool rendersAll = std::exchange(m_needsRendering, false);
    const float viewEnd = GetScrollPane()->Position()[Along()] + Size()[Along()];

    // What has left the view goes to the pool first, so that what enters it can be the same widgets.
    const int first = firstLine * m_itemsPerLine;
    const int likelyEnd = std::min((LineAt(viewEnd) + 1) * m_itemsPerLine, m_virtualCount);
    std::map<int, std::shared_ptr<Widget>> staying;
    // Runs backwards so that a removal does not shift the children still to be visited. The index
    // conversion needs the old m_firstItem, which is why that changes only after the loop.
    for (int child = ChildCount() - 1; child >= 0; --child) {
        if (const int index = ChildIndexToItemIndex(child); index >= first && index < likelyEnd)
            staying[index] = GetChildAt(child);
        else
            RemoveChildToPoolAt(child);
    }
    m_firstItem = first;

    int index = first;
    // The offset is worked out anew for each line, as the extents stored below decide how many
    // more lines fit.
    for (int line = firstLine; line < LineCount() && LineOffset(line) < viewEnd; ++line) {
        float extent = 1;
        for (; index < std::min((line + 1) * m_itemsPerLine, m_virtualCount); ++index) {
            const auto item = ShowItem(index, staying[index], rendersAll);
            // The renderer is the game's code and may destroy the list, so nothing more is touched
            // in that case.
            if (!item || IsDestroyed()) return;
            extent = std::max(extent, item->Size()[Along()]);
        }
        if (extent == (*m_itemSize)[Along()])
            m_lineExtents.erase(line);
        else
            m_lineExtents[line] = extent;
    }
    while (ChildCount() > index - first) RemoveChildToPoolAt(ChildCount() - 1);
}

std::shared_ptr<Widget> List::ShowItem(int index, std::shared_ptr<Widget> item, bool renders) {
    if (item && renders && !IsRightKind(*item, index)) m_pool->ReturnObject(std::exchange(item, nullptr));
    const bool isNew = !item;
    if (isNew && !(item = m_pool->GetObject(UrlOf(index)))) return nullptr;
    AddChildAt(item, ItemIndexToChildIndex(index));
    Stretch(*item);
    // Runs after stretching, so the renderer sees the stretched size, and before FillView measures
    // the item, so what it changes counts.
    if (isNew || renders) Log::Guard([&] { itemRenderer(index, item); });
    return item;
}

}  // namespace Engine::Gui
