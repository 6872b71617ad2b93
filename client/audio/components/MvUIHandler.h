#pragma once

#include "client/audio/components/MvComponent.h"

namespace Melvane::Components {

/// A component that gives sound to the control on its object. It hooks in once, when it starts, and goes on reacting
/// even while it is disabled.
class MvUIHandler : public MvComponent {
public:
    void OnStart() override {
        MvComponent::OnStart();
        AddListener();
    }

    virtual void AddListener() {}
};

}  // namespace Melvane::Components
