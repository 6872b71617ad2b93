#pragma once

#include "client/audio/AudioObject.h"
#include "engine/scene/Component.h"

namespace Melvane {

/// Marks the object that music, voice and all sounds without an emitter play on. It is the default listener too.
/// A new one destroys the object of the last.
class GlobalAudioEmitter : public Engine::Component {
public:
    static constexpr std::string_view kObjectName = "Global Audio Emitter";

    /// Empty before start-up.
    static AudioObject GlobalObject() { return s_globalObject; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline AudioObject s_globalObject;
};

}  // namespace Melvane
