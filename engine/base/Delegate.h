#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/base/Lifetime.h"

namespace Engine {

/// What makes two delegates the same one: the thing called upon and the code called.
struct DelegateIdentity {
    const void* target = nullptr;
    std::array<uintptr_t, 2> code{};

    template <class FunctionPointer>
    static DelegateIdentity Of(const void* target, FunctionPointer function) {
        static_assert(sizeof(function) <= sizeof(code));
        DelegateIdentity identity{target};
        std::memcpy(identity.code.data(), &function, sizeof(function));
        return identity;
    }

    bool operator==(const DelegateIdentity&) const = default;
};

/// Something whose end can be watched: a scene object, a component, or a class that exposes a `Lifetime`'s `Watch`.
template <class T>
concept Watchable = requires(const T& owner) {
    Lifetime::Watcher(owner.Watch());
};

template <class Signature>
class Delegate;

/// A callback that can be compared, so that it can be taken off a list again, and that may have an owner, with whose
/// end it turns harmless. Cheap to copy.
///
///     Delegate<void(int)> a = [](int) {};              // equal only to its copies
///     Delegate<void(int)> b = &OnChanged;              // equal to any other of that function
///     Delegate<void(int)> c(this, &Lantern::OnDusk);   // equal by object and method; ends with `this`
///     Delegate<void(int)> d(this, [this](int) {});     // ends with `this`, so capturing it is safe
template <class Result, class... Args>
class Delegate<Result(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class Function>
    requires(!std::is_same_v<std::remove_cvref_t<Function>, Delegate> &&
             std::is_invocable_r_v<Result, Function&, Args...>) Delegate(Function function) {
        Assign(std::move(function), std::nullopt, std::nullopt);
    }

    /// The owner is `Watchable`, or held by a `std::shared_ptr` and derived from `enable_shared_from_this`.
    template <class Owner, class Function>
    Delegate(Owner* owner, Function function) {
        if constexpr (std::is_member_function_pointer_v<Function>) {
            Assign(
                [owner, function](Args... args) -> Result { return (owner->*function)(std::forward<Args>(args)...); },
                DelegateIdentity::Of(owner, function), WatcherOf(*owner), !Watchable<Owner>);
        } else {
            Assign(std::move(function), std::nullopt, WatcherOf(*owner), !Watchable<Owner>);
        }
    }

    /// For wrappers, such as those of script functions, that know for themselves which of them are the same.
    static Delegate WithIdentity(std::function<Result(Args...)> function, DelegateIdentity identity,
                                 std::optional<Lifetime::Watcher> owner = std::nullopt) {
        Delegate delegate;
        delegate.Assign(std::move(function), identity, std::move(owner));
        return delegate;
    }

    /// False when empty or when the owner has ended.
    explicit operator bool() const { return m_state && !(m_state->owner && m_state->owner->expired()); }

    /// A delegate that is false does nothing and gives a default result. The call may destroy the delegate.
    Result operator()(Args... args) const {
        if (!*this) return Result();
        const std::shared_ptr<const State> state = m_state;
        const std::shared_ptr<const void> keepAlive = state->sharedOwner ? state->owner->lock() : nullptr;
        return state->function(std::forward<Args>(args)...);
    }

    /// The function object inside, when it is of that type.
    template <class Function>
    const Function* Target() const {
        return m_state ? m_state->function.template target<Function>() : nullptr;
    }

    /// What it ends with, for a wrapper that must end with the same.
    std::optional<Lifetime::Watcher> OwnerWatcher() const { return m_state ? m_state->owner : std::nullopt; }

    DelegateIdentity Identity() const { return m_state ? m_state->identity : DelegateIdentity(); }
    bool operator==(const Delegate& other) const { return Identity() == other.Identity(); }

private:
    struct State {
        std::function<Result(Args...)> function;
        DelegateIdentity identity;
        std::optional<Lifetime::Watcher> owner;
        /// The owner is reference-counted, and is held for the length of a call.
        bool sharedOwner = false;
    };

    template <class Owner>
    static Lifetime::Watcher WatcherOf(Owner& owner) {
        if constexpr (Watchable<Owner>) {
            return owner.Watch();
        } else {
            return owner.shared_from_this();
        }
    }

    template <class Function>
    void Assign(Function function, std::optional<DelegateIdentity> identity, std::optional<Lifetime::Watcher> owner,
                bool sharedOwner = false) {
        if constexpr (std::is_pointer_v<Function>) {
            if (!identity) identity = DelegateIdentity::Of(nullptr, function);
        }
        auto state = std::make_shared<State>();
        state->function = std::move(function);
        state->identity = identity.value_or(DelegateIdentity{state.get()});
        state->owner = std::move(owner);
        state->sharedOwner = sharedOwner;
        if (state->function) m_state = std::move(state);
    }

    std::shared_ptr<const State> m_state;
};

}  // namespace Engine
