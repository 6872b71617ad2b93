#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"

namespace Engine {

/// An ordered list of handlers, for the main thread.
///
/// Raising it calls the handlers that were there when the raise began: one added meanwhile waits for the next raise,
/// and one removed meanwhile is still called, unless its owner has ended. A handler may destroy the event. An exception
/// leaves the remaining handlers uncalled and reaches the raiser.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    /// The same handler can be added twice, and is then called twice.
    void Add(Handler handler) {
        if (!handler) return;
        List handlers = Handlers();
        handlers.push_back(std::move(handler));
        Replace(std::move(handlers));
    }

    /// Subscribes a method or a lambda until `owner` ends.
    template <class Owner, class Function>
    void Add(Owner* owner, Function function) {
        Add(Handler(owner, std::move(function)));
    }

    /// Removes the last handler equal to this one, and says whether there was one.
    bool Remove(const Handler& handler) {
        List handlers = Handlers();
        const auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
        if (found == handlers.rend()) return false;
        handlers.erase(std::next(found).base());
        Replace(std::move(handlers));
        return true;
    }

    template <class Owner, class Method>
    bool Remove(Owner* owner, Method method) {
        return Remove(Handler(owner, method));
    }

    /// Makes this the only handler; an empty one clears the event.
    void Assign(Handler handler) {
        Clear();
        Add(std::move(handler));
    }

    void Clear() { m_handlers.reset(); }

    bool HasSubscriber() const {
        return m_handlers && std::any_of(m_handlers->begin(), m_handlers->end(),
                                         [](const Handler& handler) { return static_cast<bool>(handler); });
    }

    bool Contains(const Handler& handler) const {
        const List handlers = Handlers();
        return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
    }

    /// A copy of the handlers whose owners still live.
    std::vector<Handler> Handlers() const {
        List handlers;
        if (!m_handlers) return handlers;
        for (const Handler& handler : *m_handlers) {
            if (handler) handlers.push_back(handler);
        }
        return handlers;
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> handlers = m_handlers;
        if (!handlers) return;
        for (const Handler& handler : *handlers) handler(args...);
    }

private:
    using List = std::vector<Handler>;

    void Replace(List handlers) { m_handlers = std::make_shared<const List>(std::move(handlers)); }

    /// Replaced, never changed, so that a raise in progress keeps the list it began with.
    std::shared_ptr<const List> m_handlers;
};

}  // namespace Engine
