/*
 * Keeps one widget's box in step with the boxes of others. Each tie stores its target's box as
 * last seen; Follow compares that with the present box, and Apply turns the difference into a
 * shift and a resize of the owner. The target lists this object among its followers as long as a
 * tie to it is left, so ties are added and removed through Add and RemoveIf, which keep both sides
 * in agreement.
 */
#include "engine/gui/widgets/Relations.h"

#include <algorithm>
#include <utility>

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {
namespace {

enum class Action { Move, Grow, Stretch };

/// A relation along one axis. Anchors run from 0 at the left or top to 1 at the right or bottom.
struct Rule {
    Action action;
    int axis;
    float own = 0;
    float target = 0;
};

// The type's number is the index, so the rows must keep the order of RelationType. The row for
// Size just holds its place, since Add splits that type in two.
Rule RuleOf(RelationType type) {
    using enum Action;
    // clang-format off
    static constexpr Rule kRules[] = {
        {Move, 0, 0, 0}, {Move, 0, 0.5f, 0.5f}, {Move, 0, 1, 1},
        {Move, 1, 0, 0}, {Move, 1, 0.5f, 0.5f}, {Move, 1, 1, 1},
        {Move, 0, 0, 1}, {Move, 0, 1, 0}, {Move, 1, 0, 1}, {Move, 1, 1, 0},
        {Grow, 0}, {Grow, 1}, {Grow, 0},
        {Stretch, 0, 0, 0}, {Stretch, 0, 1, 1}, {Stretch, 1, 0, 0}, {Stretch, 1, 1, 1},
    };
    // clang-format on
    return kRules[static_cast<int>(type)];
}

}  // namespace

void Relations::Add(Widget& target, RelationType type, bool proportional) {
    if (type < RelationType::Left || type > RelationType::StretchBottom)
        throw std::invalid_argument("No such relation type");
    if (!m_owner || target.IsDestroyed() || &target == m_owner) return;
    if (type == RelationType::Size) {
        Add(target, RelationType::Width, proportional);
        Add(target, RelationType::Height, proportional);
        return;
    }
    Remove(target, type);
    // Must come before the new tie is stored, or Contains would find it and the target would not
    // be told. Several ties to one target share one entry.
    if (!Contains(target)) target.m_followers.push_back(this);
    m_ties.push_back({&target, type, proportional, BoxOf(target)});
}

// Most calls remove nothing (every new tie first removes its like), so they touch no memory.
template <class Predicate>
void Relations::RemoveIf(Predicate predicate) {
    const auto first = std::ranges::find_if(m_ties, predicate);
    if (first == m_ties.end()) return;
    // The targets are noted before the ties go, because a follower entry may be erased only when
    // no other tie to that target remains.
    std::vector<Widget*> untied;
    for (auto tie = first; tie != m_ties.end(); ++tie) {
        if (predicate(*tie)) untied.push_back(tie->target);
    }
    std::erase_if(m_ties, predicate);
    for (Widget* target : untied) {
        if (!Contains(*target)) std::erase(target->m_followers, this);
    }
}

void Relations::Remove(Widget& target, RelationType type) {
    RemoveIf([&](const Tie& tie) {
        const bool isOfSize = tie.type == RelationType::Width || tie.type == RelationType::Height;
        return tie.target == &target && (tie.type == type || (type == RelationType::Size && isOfSize));
    });
}

void Relations::ClearFor(Widget& target) {
    RemoveIf([&](const Tie& tie) { return tie.target == &target; });
}

void Relations::ClearAll() {
    RemoveIf([](const Tie&) { return true; });
}

void Relations::Release() {
    ClearAll();
    m_owner = nullptr;
}

bool Relations::Contains(const Widget& target) const {
    return std::ranges::find(m_ties, &target, &Tie::target) != m_ties.end();
}

// Whatever contains the owner carries it along, so only its size matters.
Rect Relations::BoxOf(const Widget& target) const {
    const auto* container = dynamic_cast<const Component*>(&target);
    return container && container->IsAncestorOf(*m_owner) ? Rect::FromCorners({0, 0}, target.Size()) : target.Box();
}

// Takes the present boxes as the starting point without moving the owner.
void Relations::Rebase() {
    for (Tie& tie : m_ties) tie.seen = BoxOf(*tie.target);
}

void Relations::Follow(Widget& target) {
    // Moving the owner can set off further changes, so it is held until the end, and the loop
    // stops if Release clears m_owner.
    const auto keepAlive = m_owner->weak_from_this().lock();
    const Rect box = BoxOf(target);
    std::vector<Tie> due;
    for (Tie& tie : m_ties) {
        if (tie.target == &target && tie.seen != box) {
            // The copy keeps the old box, which Apply needs to measure the change, while the
            // stored tie already has the new one.
            due.push_back(tie);
            tie.seen = box;
        }
    }
    // Two widgets may follow each other: the change that comes back is noted, and not followed again.
    if (std::exchange(m_following, true)) return;
    for (size_t i = 0; i < due.size() && m_owner; ++i) Apply(due[i], box);
    m_following = false;
}

void Relations::Apply(const Tie& tie, const Rect& box) {
    const Rule rule = RuleOf(tie.type);
    const int axis = rule.axis;
    const Rect own = m_owner->Box();
    const float growth = box.Size()[axis] - tie.seen.Size()[axis];
    // A target that had no extent gives no ratio, which avoids a division by zero.
    const float ratio = tie.proportional && tie.seen.Size()[axis] > 0 ? growth / tie.seen.Size()[axis] : 0;
    const float shift = box.Min()[axis] - tie.seen.Min()[axis];

    Vector2 move(0, 0);
    Vector2 resize(0, 0);
    if (rule.action == Action::Grow) {
        resize[axis] = tie.proportional ? own.Size()[axis] * ratio : growth;
        // An edge tied on the same axis stays put while the widget grows: with a right edge held
        // and a growth of 20, the box moves by -20.
        for (const Tie& other : m_ties) {
            if (const Rule held = RuleOf(other.type); held.action == Action::Move && held.axis == axis)
                move[axis] = -resize[axis] * held.own;
        }
    } else {
        // If the target starts at 0 and widens from 100 to 140, a tied right edge travels 40 and a
        // centre 20. With a proportional tie an anchor at 25 travels 10, to 35, still a quarter of
        // the way.
        const float anchor = own.Min()[axis] + own.Size()[axis] * rule.own;
        const float travel =
            shift + (tie.proportional ? (anchor - tie.seen.Min()[axis]) * ratio : growth * rule.target);
        move[axis] = rule.action == Action::Move || rule.own == 0 ? travel : 0;
        // Moving the near edge by the travel takes that much off the size, so the far edge stays.
        if (rule.action == Action::Stretch) resize[axis] = rule.own == 0 ? -travel : travel;
    }
    m_owner->ShiftBox(move, resize);
}

void Relations::KeepEdges(Vector2 growth) {
    // A resize made by Apply has already been given its shift.
    if (m_following) return;
    const Vector2 anchor = m_owner->PivotIsAnchor() ? m_owner->Pivot() : Vector2(0, 0);
    Vector2 move(0, 0);
    for (const Tie& tie : m_ties) {
        // Undoes what the resize did to the tied point: 30 wider from the left, a tied right edge
        // needs -30 and a centre -15.
        if (const Rule rule = RuleOf(tie.type); rule.action == Action::Move)
            move[rule.axis] = growth[rule.axis] * (anchor[rule.axis] - rule.own);
    }
    m_owner->ShiftBox(move, {0, 0});
}

}  // namespace Engine::Gui
