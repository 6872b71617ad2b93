#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace Engine::Gui {

class Widget;

/// What of a widget follows what of its target. A relation keeps distances as they were when it was added.
enum class RelationType {
    // An edge or the centre moves with the same one of the target.
    Left,
    Center,
    Right,
    Top,
    Middle,
    Bottom,
    // An edge moves with the target's opposite edge.
    LeftToRight,
    RightToLeft,
    TopToBottom,
    BottomToTop,
    // The widget grows by as much as the target.
    Width,
    Height,
    Size,
    // One edge moves with the same edge of the target, and the other stays.
    StretchLeft,
    StretchRight,
    StretchTop,
    StretchBottom,
};

/// The ties of one widget to its parent, siblings or children. A tie ends with either widget.
class Relations : public Object {
public:
    explicit Relations(Widget& owner) : m_owner(&owner) {}

    /// With `proportional`, places and sizes scale with the target instead of keeping their distances.
    void Add(Widget& target, RelationType type, bool proportional = false);
    void Remove(Widget& target, RelationType type);
    void ClearFor(Widget& target);
    void ClearAll();
    bool Contains(const Widget& target) const;
    bool IsEmpty() const { return m_ties.empty(); }

    bool IsDestroyed() const override { return !m_owner; }

private:
    friend class Component;
    friend class Group;
    friend class Widget;

    struct Tie {
        Widget* target;
        RelationType type;
        bool proportional;
        /// The target's box when it was last followed.
        Rect seen;
    };

    Rect BoxOf(const Widget& target) const;
    void Follow(Widget& target);
    void Apply(const Tie& tie, const Rect& box);
    /// The owner was resized by someone else: its tied edges stay where they are.
    void KeepEdges(Vector2 growth);
    /// The owner has a new parent, so its targets' boxes are measured anew.
    void Rebase();
    /// Meanwhile the targets' changes are noted, and not followed.
    void Suspend(bool suspended) { m_following = suspended; }
    void Release();
    template <class Predicate>
    void RemoveIf(Predicate predicate);

    Widget* m_owner;
    std::vector<Tie> m_ties;
    bool m_following = false;
};

}  // namespace Engine::Gui
