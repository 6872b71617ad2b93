#pragma once

#include "client/audio/components/AudioEmitter3D.h"

namespace Melvane::Components {

/// Beside a director: makes its object an emitter, and lists the others that its sound clips may play on.
class TimelineSound : public AudioEmitter3D {
public:
    void Reflect(Engine::Fields& fields) override;
    bool IsValid() const override;
    void Init() override { StopOnDestroy = true; }

    std::vector<AudioObject> Emitters;
};

}  // namespace Melvane::Components
