#pragma once

#include <string_view>

#include "engine/gui/EventDispatcher.h"

namespace Engine::Gui {
class Component;
}

/// Small layout and click aids. A null component or a missing child does nothing.
namespace GComponentExtensions {

/// These two keep the component so through resizes.
void SetFullScreen(Engine::Gui::Component* component);
void SetDownScreen(Engine::Gui::Component* component);

void AddOnClickToChild(Engine::Gui::Component* component, std::string_view name, Engine::Gui::EventCallback callback);
void RemoveOnClickFromChild(Engine::Gui::Component* component, std::string_view name,
                            const Engine::Gui::EventCallback& callback);

}  // namespace GComponentExtensions
