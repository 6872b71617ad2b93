/*
 * Places components against the GUI root and ties them to it by relations, and adds or removes
 * click handlers on a child found by name.
 */
#include "client/ui/shell/GComponentExtensions.h"

#include "engine/gui/widgets/Root.h"

namespace GComponentExtensions {

using namespace Engine::Gui;

void SetFullScreen(Component* component) {
    if (!component) return;
    component->MakeFullScreen();
    component->AddRelation(Root::Instance(), RelationType::Size);
}

void SetDownScreen(Component* component) {
    if (!component) return;
    // What the root has left over: a 400 by 100 component in a 1280 by 720 root leaves 880 by 620,
    // so it goes to (440, 620), centred on the bottom edge. Truncation keeps the position on whole
    // units.
    const Engine::Vector2 room = Root::Instance().Size() - component->Size();
    component->SetPosition({std::trunc(room.x / 2), std::trunc(room.y)});
    for (const RelationType type : {RelationType::Size, RelationType::Center, RelationType::Bottom}) {
        component->AddRelation(Root::Instance(), type);
    }
}

void AddOnClickToChild(Component* component, std::string_view name, EventCallback callback) {
    if (const auto child = component ? component->GetChild(name) : nullptr) child->OnClick().Add(std::move(callback));
}

void RemoveOnClickFromChild(Component* component, std::string_view name, const EventCallback& callback) {
    if (const auto child = component ? component->GetChild(name) : nullptr) child->OnClick().Remove(callback);
}

}  // namespace GComponentExtensions
