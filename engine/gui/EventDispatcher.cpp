/*
 * Passes an event first to the object's own OnEvent, then to the callbacks registered for its
 * type. Listeners are made on the first call of On and point back to their dispatcher, which
 * clears that pointer when it ends. Bubble sends one shared context along a route, so what one
 * stop sets in it the next stop sees.
 */
#include "engine/gui/EventDispatcher.h"

#include "engine/base/Log.h"

namespace Engine::Gui {
namespace {

EventCallback WithContext(const Callback& callback) {
    // The wrapper takes over the callback's identity and owner, so Remove can wrap the callback
    // afresh and still match the one added.
    return EventCallback::WithIdentity([callback](EventContext&) { callback(); }, callback.Identity(),
                                       callback.OwnerWatcher());
}

}  // namespace

void EventListener::Add(EventCallback callback) {
    m_event.Remove(callback);
    m_event.Add(std::move(callback));
}

void EventListener::Add(Callback callback) {
    // An empty callback is dropped before wrapping, as the wrapper would call it.
    if (callback) Add(WithContext(callback));
}

void EventListener::Remove(const Callback& callback) {
    Remove(WithContext(callback));
}

void EventListener::Call() {
    if (m_owner) m_owner->Dispatch(m_type);
}

EventDispatcher::~EventDispatcher() {
    for (const auto& listener : m_listeners) listener->m_owner = nullptr;
}

EventListener* EventDispatcher::Find(EventType type) const {
    for (const auto& listener : m_listeners) {
        if (listener->m_type == type) return listener.get();
    }
    return nullptr;
}

EventListener& EventDispatcher::On(EventType type) {
    // Each listener is allocated on its own, so references given out earlier stay valid when the
    // list grows.
    if (EventListener* listener = Find(type)) return *listener;
    EventListener& listener = *m_listeners.emplace_back(std::make_shared<EventListener>());
    listener.m_owner = this;
    listener.m_type = type;
    return listener;
}

bool EventDispatcher::HasListener(EventType type) const {
    const EventListener* listener = Find(type);
    return listener && !listener->IsEmpty();
}

void EventDispatcher::RemoveAllListeners() {
    for (const auto& listener : m_listeners) listener->Clear();
}

void EventDispatcher::Dispatch(EventType type) {
    Dispatch(std::make_shared<EventContext>(type));
}

void EventDispatcher::Dispatch(const std::shared_ptr<EventContext>& context) {
    // Nobody can be listening to an object under construction.
    const auto self = std::static_pointer_cast<EventDispatcher>(weak_from_this().lock());
    if (!self || IsDestroyed()) return;
    context->sender = self;
    // Set only once: on a route A, B, the sender is A and then B, while the initiator stays A.
    if (!context->initiator) context->initiator = self;

    Log::Guard([&] { OnEvent(*context); });
    if (const EventListener* listener = Find(context->type)) {
        for (const EventCallback& callback : listener->m_event.Handlers()) {
            // One callback may remove the next, as closing a window does.
            if (listener->m_event.Contains(callback)) Log::Guard([&] { callback(*context); });
        }
    }
}

void EventDispatcher::Bubble(const Route& route, const std::shared_ptr<EventContext>& context) {
    for (size_t i = 0; i < route.size() && !context->IsStopped(); ++i) {
        if (const auto stop = route[i].lock()) stop->Dispatch(context);
    }
}

}  // namespace Engine::Gui
