#pragma once

#include "client/audio/components/MvComponent.h"

namespace Melvane::Components {

/// Would keep its object where another is, but removes itself as soon as it comes to life. Content may still name it.
class AudioTransformFollower : public MvComponent {
public:
    /// Whether it moved or turned its object.
    bool UpdatePosition();

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override { DestroyNow(); }

    AudioObject HostTarget;
};

}  // namespace Melvane::Components
