#pragma once

#include <vector>

#include "client/audio/AudioObject.h"
#include "engine/scene/Component.h"

namespace Melvane {

/// The one object on which an event plays for many emitters. The `EmitterManager` makes it and ends it.
class MultiPositionEmitter : public Engine::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    /// Destroys its object at once.
    void OnAllEmittersDisabled();

    /// Where it sounds from.
    std::vector<AudioObject> Emitters;
};

}  // namespace Melvane
