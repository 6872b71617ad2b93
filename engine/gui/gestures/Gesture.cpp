/*
 * Connects a gesture to the touch events of its host and detaches it again. The callbacks hold the
 * gesture strongly while it holds the host weakly, so the two form no ownership cycle.
 */
#include "engine/gui/gestures/Gesture.h"

#include <utility>

namespace Engine::Gui {
namespace {

constexpr EventType kTouchEvents[] = {EventType::TouchBegin, EventType::TouchMove, EventType::TouchEnd};

}  // namespace

void Gesture::Listen(TouchDispatcher& host) {
    m_host = SharedFrom(&host);
    m_callback = {this};
    const auto callback = EventCallback::WithIdentity(
        [self = SharedFrom(this)](EventContext& context) { self->m_enabled ? self->OnTouch(context) : void(); },
        m_callback);
    for (const EventType type : kTouchEvents) host.On(type).Add(callback);
}

void Gesture::SetEnabled(bool enabled) {
    if (std::exchange(m_enabled, enabled) && !enabled) Finish();
}

void Gesture::Dispose() {
    // Removing the callbacks below can release the last strong reference to this gesture.
    const auto keepAlive = shared_from_this();
    RemoveAllListeners();
    SetEnabled(false);
    if (const auto host = std::exchange(m_host, {}).lock()) {
        // An empty body is enough, since m_callback carries the identity that the removal goes by.
        const auto callback = EventCallback::WithIdentity([](EventContext&) {}, m_callback);
        for (const EventType type : kTouchEvents) host->On(type).Remove(callback);
    }
}

bool Gesture::IsDestroyed() const {
    const auto host = Host();
    return !host || host->IsDestroyed();
}

}  // namespace Engine::Gui
