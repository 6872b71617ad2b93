#pragma once

#include <memory>

#include "engine/gui/EventDispatcher.h"

namespace Engine::Gui {

/// Reads a pattern from the touches on a widget or display object. That host keeps it alive, and it ends with the
/// host or at `Dispose`.
class Gesture : public EventDispatcher {
public:
    template <class T>
    static std::shared_ptr<T> Attach(TouchDispatcher& host) {
        auto gesture = std::make_shared<T>();
        static_cast<Gesture&>(*gesture).Listen(host);
        return gesture;
    }

    std::shared_ptr<TouchDispatcher> Host() const { return m_host.lock(); }

    /// Switching it off ends a gesture that has begun.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    EventListener& OnBegin() { return On(EventType::GestureBegin); }
    EventListener& OnAction() { return On(EventType::GestureAction); }
    EventListener& OnEnd() { return On(EventType::GestureEnd); }

    void Dispose();
    bool IsDestroyed() const override;

protected:
    /// Gets the beginning, moves and end of each touch on the host.
    virtual void OnTouch(EventContext& context) = 0;
    /// Forgets the touches, and raises `OnEnd` if the gesture had begun.
    virtual void Finish() = 0;

private:
    void Listen(TouchDispatcher& host);

    std::weak_ptr<TouchDispatcher> m_host;
    DelegateIdentity m_callback;
    bool m_enabled = true;
};

}  // namespace Engine::Gui
