#pragma once

#include <vector>

#include "engine/base/Delegate.h"
#include "engine/gui/controls/ControlEvent.h"
#include "engine/scene/Behaviour.h"

namespace Engine::Gui {

/// Runs callbacks, in the order of its entries, for the events of the control on its object.
class EventTrigger : public Behaviour, public ControlListener {
public:
    struct Entry {
        ControlEvent event;
        Delegate<void()> callback;
    };

    void OnControlEvent(ControlEvent event) override;

    std::vector<Entry> entries;
};

}  // namespace Engine::Gui
