#pragma once

#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/Action.h"
#include "client/framework/events/EventConst.h"
#include "engine/base/Event.h"

namespace GameFramework {

/// The client's event bus, for the main thread.
///
///     bus.AddEvent(EventConst::LOGIN_PROGRESS_BAR_UPDATE, this, &LoginView::ShowProgress);
///     bus.TriggerEvent(EventConst::LOGIN_PROGRESS_BAR_UPDATE, 0.5f);
///
/// The first handler of an id fixes its argument types; whether it takes them by value or by const reference makes no
/// difference. A raise with other types reaches nobody. A subscription ends with its owner, and is otherwise as that of
/// an `Engine::Event`: what changes during a raise holds from the next one on.
class EventDispatch : public Singleton<EventDispatch> {
public:
    template <class... Args>
    using Handler = Engine::Delegate<void(const std::decay_t<Args>&...)>;

    /// Subscribes a method or a lambda until `owner` ends. Throws when the id's handlers take other arguments.
    template <class Owner, class Function>
    void AddEvent(EventConst id, Owner* owner, Function function) {
        Add(id, HandlerFor<Function>(owner, std::move(function)));
    }

    /// Subscribes a function, a lambda or a `Handler`. To remove a lambda again, keep it in a `Handler`.
    template <class Function>
    void AddEvent(EventConst id, Function function) {
        Add(id, HandlerFor<Function>(std::move(function)));
    }

    /// Ends the latest subscription of this method of this object. Throws when the id's handlers take other arguments.
    template <class Owner, class Method>
    void RemoveEvent(EventConst id, Owner* owner, Method method) {
        Remove(id, HandlerFor<Method>(owner, method));
    }

    template <class Function>
    void RemoveEvent(EventConst id, Function function) {
        Remove(id, HandlerFor<Function>(std::move(function)));
    }

    /// What a handler throws reaches the caller, and the handlers after it are not called.
    template <class... Args>
    void TriggerEvent(EventConst id, const Args&... args) {
        const auto entry = m_EventMap.find(id);
        if (entry == m_EventMap.end()) return;
        if (const auto* event = std::any_cast<Engine::Event<const Carried<Args>&...>>(&entry->second.event)) {
            event->Raise(args...);
        }
    }

private:
    struct Entry {
        std::any event;
        bool (*hasSubscriber)(const std::any& event) = nullptr;
    };

    /// A literal travels as a string.
    template <class T>
    using Carried = std::conditional_t<std::is_same_v<std::decay_t<const T>, const char*>, std::string, T>;

    template <class Result, class... Args>
    static Handler<Args...> Deduce(Result (*)(Args...));
    template <class Result, class Class, class... Args>
    static Handler<Args...> Deduce(Result (Class::*)(Args...));
    template <class Result, class Class, class... Args>
    static Handler<Args...> Deduce(Result (Class::*)(Args...) const);
    template <class Functor>
    static auto Deduce(const Functor&) -> decltype(Deduce(&Functor::operator()));

    template <class Function>
    using HandlerFor = decltype(Deduce(std::declval<Function>()));

    template <class... Args>
    void Add(EventConst id, Engine::Delegate<void(Args...)> handler) {
        using Event = Engine::Event<Args...>;
        if (!handler) return;
        if (Find(id, typeid(Event)) == nullptr) {
            m_EventMap[id] = {Event(),
                              [](const std::any& event) { return any_cast<const Event&>(event).HasSubscriber(); }};
        }
        any_cast<Event&>(m_EventMap[id].event).Add(std::move(handler));
    }

    template <class... Args>
    void Remove(EventConst id, const Engine::Delegate<void(Args...)>& handler) {
        using Event = Engine::Event<Args...>;
        if (!handler) return;
        if (std::any* event = Find(id, typeid(Event))) any_cast<Event&>(*event).Remove(handler);
    }

    /// The id's event, or null when it has no live handler and so no type. Throws when it is of another type.
    std::any* Find(EventConst id, const std::type_info& type);

    std::unordered_map<EventConst, Entry> m_EventMap;
};

}  // namespace GameFramework
