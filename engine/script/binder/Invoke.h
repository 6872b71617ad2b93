#pragma once

#include <array>
#include <functional>
#include <new>
#include <tuple>
#include <utility>

#include "engine/script/binder/Convert.h"
#include "engine/script/runtime/Callable.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/LuaDelegate.h"

// From C++ signatures to calls, in both directions. The code is made once per signature, not once per function, except
// for a function whose type names it (a lambda without captures, or one named at compile time): its call is direct.
namespace Engine::Script {

template <class T>
using Plain = std::remove_cvref_t<T>;

template <class T>
concept MutableReference = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

/// A parameter that is not read from Lua but comes back as a further result.
template <class T>
concept OutputParameter = MutableReference<T> &&
    (std::is_arithmetic_v<Plain<T>> || std::is_enum_v<Plain<T>> || std::same_as<Plain<T>, std::string>);

/// How a parameter of type `P` is read, and as what it is stored during the call.
template <class P>
struct Parameter : Convert<Plain<P>> {
    using Stored = decltype(Convert<Plain<P>>::Read(nullptr, 0, {}));
};

template <OutputParameter P>
struct Parameter<P> {
    using Stored = Plain<P>;
    static constexpr TypeDescriptor kType{TypeKind::Output, nullptr, nullptr, &Convert<Stored>::kType};
    static Stored Read(lua_State*, int, Strictness) { return {}; }
};

/// The function may change the value, so it gets the very one that Lua holds.
template <MutableReference P>
requires(!OutputParameter<P>) struct Parameter<P> {
    using Stored = P;
    static constexpr TypeDescriptor kType = kObjectType<Plain<P>>;
    static P Read(lua_State* lua, int index, Strictness) {
        return *static_cast<Plain<P>*>(Stack::ReadAddress(lua, index, kType));
    }
};

/// A bare pointer or shared pointer refuses nil and a destroyed object, so that no function is handed a null that it
/// does not test. A parameter that means "none" by nil says so with `OrNil`.
template <class P>
requires(!MutableReference<P> && (std::is_pointer_v<Plain<P>> || IsSharedPointer<Plain<P>>)) struct Parameter<P> {
    using Object = typename PointerTarget<Plain<P>>::type;
    using Stored = Plain<P>;
    static constexpr TypeDescriptor kType = kObjectType<Object>;
    static Stored Read(lua_State* lua, int index, Strictness) {
        auto* object = static_cast<Object*>(Stack::ReadAddress(lua, index, kType));
        if constexpr (std::is_pointer_v<Stored>) {
            return object;
        } else {
            return Stored(Stack::ReadOwner(lua, index), object);
        }
    }
};

template <class P>
requires(!MutableReference<P>) struct Parameter<OrNil<P>> : Convert<P> {
    using Stored = P;
};

template <class P>
requires(!MutableReference<P>) struct Parameter<const OrNil<P>&> : Parameter<OrNil<P>> {
};

/// The parameter type `P` becomes when it takes nil.
template <class P>
struct NilTaking {
    using type = P;
};

template <class P>
requires(!MutableReference<P> && (std::is_pointer_v<Plain<P>> || IsSharedPointer<Plain<P>>)) struct NilTaking<P> {
    using type = OrNil<Plain<P>>;
};

template <auto F>
struct TakingNil;

template <class R, class C, class... P, R (C::*F)(P...)>
struct TakingNil<F> {
    static R Call(C& self, typename NilTaking<P>::type... arguments) { return (self.*F)(arguments...); }
};

template <class R, class C, class... P, R (C::*F)(P...) const>
struct TakingNil<F> {
    static R Call(const C& self, typename NilTaking<P>::type... arguments) { return (self.*F)(arguments...); }
};

template <class R, class... P, R (*F)(P...)>
struct TakingNil<F> {
    static R Call(typename NilTaking<P>::type... arguments) { return F(arguments...); }
};

/// A function whose pointer parameters all take nil as null, for binding one that tests them:
/// `.Function("HidePopup", TakesNil<&Root::HidePopup>)`.
template <auto F>
inline constexpr auto TakesNil = &TakingNil<F>::Call;

template <class... P>
inline constexpr std::array<const TypeDescriptor*, sizeof...(P)> kTypes{&Parameter<P>::kType...};

/// Whether a result refers to something that scripts should see in place: an object, or a mutable container.
template <class R>
consteval bool IsPart() {
    if constexpr (std::is_pointer_v<Plain<R>>) {
        return std::is_class_v<std::remove_pointer_t<Plain<R>>>;
    } else if constexpr (std::is_lvalue_reference_v<R>) {
        constexpr TypeDescriptor type = Convert<Plain<R>>::kType;
        const bool container =
            type.kind == TypeKind::Array || (type.kind == TypeKind::Value && !std::is_trivially_copyable_v<Plain<R>>);
        return !type.nullable && (type.kind == TypeKind::Object || (container && MutableReference<R>));
    }
    return false;
}

/// How a result of type `R` is pushed. A pair or a tuple is several results.
template <class R>
struct Result {
    static constexpr std::array<const TypeDescriptor*, 1> kTypes{&Convert<Plain<R>>::kType};

    static void Push(lua_State* lua, const Plain<R>& value) {
        if constexpr (!IsPart<R>()) {
            Convert<Plain<R>>::Push(lua, value);
        } else if constexpr (std::is_pointer_v<Plain<R>>) {
            Stack::PushPart(lua, ObjectReference(value));
        } else {
            Stack::PushPart(lua, ObjectReference(&value));
        }
    }
};

template <>
struct Result<void> {
    static constexpr std::array<const TypeDescriptor*, 0> kTypes{};
};

template <class... R>
struct Result<std::tuple<R...>> {
    static constexpr std::array<const TypeDescriptor*, sizeof...(R)> kTypes{&Convert<Plain<R>>::kType...};

    static void Push(lua_State* lua, const std::tuple<R...>& values) {
        std::apply([lua](const auto&... value) { (Convert<Plain<R>>::Push(lua, value), ...); }, values);
    }
};

template <class A, class B>
struct Result<std::pair<A, B>> : Result<std::tuple<A, B>> {};

template <class F>
inline constexpr Signature kSignature{};
template <class R, class... P>
inline constexpr Signature kSignature<R(P...)>{kTypes<P...>, Result<R>::kTypes};

// Lua calls the host

template <size_t Index, class P>
struct Argument {
    decltype(auto) Pass() {
        if constexpr (OutputParameter<P>) {
            return (value);
        } else {
            return static_cast<typename Parameter<P>::Stored&&>(value);
        }
    }

    void PushOutput([[maybe_unused]] lua_State* lua) const {
        if constexpr (OutputParameter<P>) {
            Convert<Plain<P>>::Push(lua, value);
        }
    }

    typename Parameter<P>::Stored value;
};

template <class Indices, class... P>
struct Arguments;

template <size_t... I, class... P>
struct Arguments<std::index_sequence<I...>, P...> : Argument<I, P>... {
    /// The stack position of each parameter; outputs have none of their own.
    static constexpr auto kPositions = [] {
        [[maybe_unused]] int position = 0;
        return std::array<int, sizeof...(P)>{(position += !OutputParameter<P>)...};
    }();

    template <class F, class R>
    static int Invoke(lua_State* lua, const Callable& callable) {
        return Call<F, R>(lua, *std::launder(reinterpret_cast<const F*>(callable.target)), callable.strictness);
    }

    template <class F, class R>
    static int Call([[maybe_unused]] lua_State* lua, const F& function, [[maybe_unused]] Strictness strictness) {
        [[maybe_unused]] Arguments arguments{{Parameter<P>::Read(lua, kPositions[I], strictness)}...};
        if constexpr (std::is_void_v<R>) {
            std::invoke(function, arguments.Argument<I, P>::Pass()...);
        } else {
            Result<R>::Push(lua, std::invoke(function, arguments.Argument<I, P>::Pass()...));
        }
        (arguments.Argument<I, P>::PushOutput(lua), ...);
        return (static_cast<int>(Result<R>::kTypes.size()) + ... + OutputParameter<P>);
    }
};

/// Saves a function without overloads one indirect call, which is a good part of what a binding adds.
template <class A, class F, class R>
int CallDirect(lua_State* lua) {
    return Guarded(lua, [lua] {
        return A::template Invoke<F, R>(lua, *static_cast<const Callable*>(lua_touserdata(lua, lua_upvalueindex(1))));
    });
}

/// The same for a function that its type alone names, such as a lambda without captures: nothing is looked up, and the
/// call is direct. Functions are lenient, so the callable's strictness is not needed.
template <class A, class F, class R>
int CallStateless(lua_State* lua) {
    return Guarded(lua, [lua] { return A::template Call<F, R>(lua, F{}, Strictness::Lenient); });
}

/// A function named at compile time, as an empty object: `KnownFunction<&Add>{}(1, 2)`.
template <auto F>
struct KnownFunction {
    template <class... A>
    decltype(auto) operator()(A&&... arguments) const {
        return std::invoke(F, std::forward<A>(arguments)...);
    }
};

/// Erases a function that is called as `R(P...)`.
template <class R, class... P, class F>
Callable Erase(F function) {
    static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(Callable::target),
                  "a bound lambda may capture only a few pointers or numbers");
    using A = Arguments<std::index_sequence_for<P...>, P...>;
    Callable callable{&A::template Invoke<F, R>, nullptr, &kSignature<R(P...)>};
    if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
        callable.direct = &CallStateless<A, F, R>;
    } else {
        callable.direct = &CallDirect<A, F, R>;
    }
    new (callable.target) F(function);
    return callable;
}

inline Callable MakeCallable(const Callable& callable) {
    return callable;
}

template <class R, class... P>
Callable MakeCallable(R (*function)(P...)) {
    return Erase<R, P...>(function);
}

template <class R, class C, class... P>
Callable MakeCallable(R (C::*function)(P...)) {
    return Erase<R, C&, P...>(function);
}

template <class R, class C, class... P>
Callable MakeCallable(R (C::*function)(P...) const) {
    return Erase<R, const C&, P...>(function);
}

/// A lambda without captures keeps its own type, so that its calls are direct.
template <class F, class R, class... P>
Callable EraseLambda(F lambda, R (F::*)(P...) const) {
    return Erase<R, P...>(lambda);
}

template <class F>
requires requires {
    &F::operator();
}
Callable MakeCallable(F lambda) {
    return EraseLambda(lambda, &F::operator());
}

template <auto F, class R, class... P>
Callable EraseKnown(R (*)(P...)) {
    return Erase<R, P...>(KnownFunction<F>{});
}

template <auto F, class R, class C, class... P>
Callable EraseKnown(R (C::*)(P...)) {
    return Erase<R, C&, P...>(KnownFunction<F>{});
}

template <auto F, class R, class C, class... P>
Callable EraseKnown(R (C::*)(P...) const) {
    return Erase<R, const C&, P...>(KnownFunction<F>{});
}

/// A function named at compile time, which scripts then call without any indirection: `MakeCallable<&Add>()`.
template <auto F>
Callable MakeCallable() {
    return EraseKnown<F>(F);
}

/// Picks one of the functions of a name by its parameters: `Overload<int, float>(&Lantern::Light)`.
template <class... P>
struct OverloadOf {
    template <class R>
    constexpr auto operator()(R (*function)(P...)) const {
        return function;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*function)(P...)) const {
        return function;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*function)(P...) const) const {
        return function;
    }
};
template <class... P>
inline constexpr OverloadOf<P...> Overload{};

// The host calls Lua

/// What a host delegate holds when a script gave it.
template <class F>
struct ScriptCallback;

template <class R, class... P>
struct ScriptCallback<R(P...)> {
    /// Calls each entry in turn; the last one's result counts.
    R operator()(P... arguments) const {
        const LuaDelegate::Pointer held = delegate;
        const auto& entries = held->Entries();
        for (size_t index = 0; index + 1 < entries.size(); ++index) {
            Call(entries[index], arguments...);
        }
        return entries.empty() ? Nothing(arguments...) : Call(entries.back(), arguments...);
    }

    static R Call(const LuaDelegate::Entry& entry, P&... arguments) {
        if (!entry.script) {
            return (*static_cast<const Delegate<R(P...)>*>(entry.native.get()))(arguments...);
        }
        LuaCall call(LuaDelegate::StateOf(*entry.script));
        if (!call) {
            return Nothing(arguments...);
        }
        lua_State* lua = call.Lua();
        constexpr int kOutputs = (0 + ... + OutputParameter<P>);
        constexpr int kResults = !std::is_void_v<R>;
        [[maybe_unused]] const int firstResult = lua_gettop(lua) + 1;
        const int leading = LuaDelegate::Prepare(lua, *entry.script);
        [[maybe_unused]] const Lifetime loan;
        (PushInput<P>(lua, arguments, loan), ...);
        call.Run(leading + static_cast<int>(sizeof...(P)) - kOutputs, kResults + kOutputs);

        [[maybe_unused]] int output = firstResult + kResults;
        (ReadOutput<P>(lua, output, arguments), ...);
        if constexpr (!std::is_void_v<R>) {
            return Convert<R>::Read(lua, firstResult, Strictness::Strict);
        }
    }

    static R Nothing([[maybe_unused]] P&... arguments) {
        (ClearOutput<P>(arguments), ...);
        return R();
    }

    /// An object that nothing owns, such as one on the caller's stack, is only lent for the length of the call.
    template <class T>
    static void PushInput([[maybe_unused]] lua_State* lua, [[maybe_unused]] const Plain<T>& argument,
                          [[maybe_unused]] const Lifetime& loan) {
        if constexpr (OutputParameter<T>) {
            return;
        } else if constexpr (std::is_pointer_v<T> && IsPart<T>()) {
            Stack::PushLent(lua, ObjectReference(argument), loan);
        } else if constexpr (IsPart<T>() || (MutableReference<T> && Convert<Plain<T>>::kType.kind == TypeKind::Value)) {
            Stack::PushLent(lua, ObjectReference(&argument), loan);
        } else {
            Convert<Plain<T>>::Push(lua, argument);
        }
    }

    template <class T>
    static void ReadOutput([[maybe_unused]] lua_State* lua, [[maybe_unused]] int& index, [[maybe_unused]] T& argument) {
        if constexpr (OutputParameter<T>) {
            argument = Convert<Plain<T>>::Read(lua, index++, Strictness::Strict);
        }
    }

    template <class T>
    static void ClearOutput([[maybe_unused]] T& argument) {
        if constexpr (OutputParameter<T>) {
            argument = {};
        }
    }

    LuaDelegate::Pointer delegate;
};

template <class F>
struct Convert<Delegate<F>> {
    static constexpr TypeDescriptor kType{.kind = TypeKind::Delegate, .signature = &kSignature<F>};

    static Delegate<F> Read(lua_State* lua, int index, Strictness) {
        return FromScript(LuaDelegate::Read(lua, index, kSignature<F>));
    }

    static void Push(lua_State* lua, const Delegate<F>& delegate) {
        Stack::PushObject(lua, ObjectReference(ToScript(delegate)));
    }

    static Delegate<F> FromScript(const LuaDelegate::Pointer& delegate) {
        if (!delegate) {
            return {};
        }
        delegate->Require(kSignature<F>, typeid(F));
        return Delegate<F>::WithIdentity(ScriptCallback<F>{delegate}, delegate->Identity(), delegate->Owner());
    }

    static LuaDelegate::Pointer ToScript(const Delegate<F>& delegate) {
        if (!delegate) {
            return nullptr;
        }
        if (const auto* callback = delegate.template Target<ScriptCallback<F>>()) {
            return callback->delegate;
        }
        const LuaDelegate::Entry entry{delegate.Identity(), nullptr, std::make_shared<Delegate<F>>(delegate),
                                       &typeid(F)};
        return std::make_shared<LuaDelegate>(kSignature<F>, std::vector{entry});
    }
};

template <class F>
struct Convert<std::function<F>> : Convert<Delegate<F>> {
    static std::function<F> Read(lua_State* lua, int index, Strictness how) {
        Delegate<F> delegate = Convert<Delegate<F>>::Read(lua, index, how);
        return delegate ? std::function<F>(std::move(delegate)) : nullptr;
    }

    static void Push(lua_State* lua, const std::function<F>& function) {
        const auto* inner = function.template target<Delegate<F>>();
        Convert<Delegate<F>>::Push(lua, inner ? *inner : Delegate<F>(function));
    }
};

}  // namespace Engine::Script
