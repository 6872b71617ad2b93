#include "engine/gui/widgets/Group.h"

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

std::vector<std::shared_ptr<Widget>> Group::Members() const {
    std::vector<std::shared_ptr<Widget>> members;
    if (Parent())
        std::ranges::copy_if(Parent()->Children(), std::back_inserter(members),
                             [this](const auto& sibling) { return sibling->GetGroup().get() == this; });
    return members;
}

void Group::OnMoved(Vector2 by) {
    // A member that is tied to another must not move twice, also by a tie that a listener makes meanwhile.
    const auto members = Members();
    for (const auto& member : members) member->GetRelations().Suspend(true);
    for (const auto& member : members) member->ShiftBox(by, {0, 0});
    for (const auto& member : members) member->GetRelations().Suspend(false);
}

void Group::RefreshAppearance() {
    Widget::RefreshAppearance();
    for (const auto& member : Members()) member->RefreshAppearance();
}

}  // namespace Engine::Gui
