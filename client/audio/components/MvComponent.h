#pragma once

#include "client/audio/AudioReferences.h"
#include "engine/scene/ScriptComponent.h"

namespace Melvane::Components {

/// The base of the audio components. Its first enable hook waits for the component's start, by when whoever made the
/// object has placed and configured it; the two hooks then alternate.
class MvComponent : public Engine::ScriptComponent {
public:
    static void PostEvents(const auto& events, AudioTriggerSource trigger, AudioObject soundSource,
                           bool underPlayerControl = false) {
        for (const AudioEventRef& event : events) event.Post(soundSource, trigger, underPlayerControl);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() final;
    void OnDisable() final;

    virtual void HandleEnableEvent() {}
    virtual void HandleDisableEvent() {}
    /// Whether anything is configured. One that is not still runs.
    virtual bool IsValid() const { return true; }

private:
    bool m_hasStarted = false;
    bool m_isHandlingEnabled = false;
};

}  // namespace Melvane::Components
