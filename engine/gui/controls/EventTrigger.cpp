/*
 * Runs the callbacks entered for whichever control event arrives.
 */
#include "engine/gui/controls/EventTrigger.h"

#include "engine/scene/ComponentType.h"

namespace Engine::Gui {

const ComponentClass<EventTrigger> kRegistered;

void EventTrigger::OnControlEvent(ControlEvent event) {
    // Walks a copy, so that a callback may add or remove entries without upsetting the loop.
    for (const Entry& entry : std::vector(entries)) {
        if (entry.event == event) entry.callback();
    }
}

}  // namespace Engine::Gui
