#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/script/binder/Invoke.h"

namespace Engine::Script {

struct Scope;

/// Declares the members of one class, static library or module, a line each. Get one from a `Binder`.
///
/// Wherever a function is asked for, a member function, a free function or a lambda will do. A free function or lambda
/// whose first parameter is the class is an instance member.
class ScopeBinder {
public:
    ScopeBinder(lua_State* lua, Scope& scope) : m_lua(lua), m_scope(&scope) {}

    /// One function, or overloads in the order they are to be tried. A name such as "__add" is an operator too.
    template <class... Functions>
    ScopeBinder& Function(std::string_view name, Functions... overloads) {
        return AddFunction(name, {MakeCallable(overloads)...});
    }

    /// The same with the functions named at compile time, for those that scripts call often: a script's call then
    /// reaches the function directly, as a hand-written one would. `.Function<&Maths::Add>("Add")`.
    template <auto... Overloads>
    requires(sizeof...(Overloads) > 0) ScopeBinder& Function(std::string_view name) {
        return AddFunction(name, {MakeCallable<Overloads>()...});
    }

    /// "New", from functions that return the new object. A call must give exactly the parameters of one of them.
    template <class... Functions>
    ScopeBinder& New(Functions... overloads) {
        return AddConstructor({MakeCallable(overloads)...});
    }

    /// A field or a static variable, which scripts may also write unless it is const. A pointer field may be set to
    /// nil, as whatever reads it must already allow for null.
    template <class V, class C>
    requires(!std::is_function_v<V>) ScopeBinder& Variable(std::string_view name, V C::*field) {
        if constexpr (std::is_const_v<V>) {
            return ReadOnly(name, field);
        } else {
            using Value = typename NilTaking<V>::type;
            return AddVariable(name, Getter(field), Erase<void, C&, Value>([field](C& object, Value value) {
                                   object.*field = static_cast<V>(std::move(value));
                               }));
        }
    }

    template <class V>
    requires(!std::is_function_v<V>) ScopeBinder& Variable(std::string_view name, V* variable) {
        if constexpr (std::is_const_v<V>) {
            return ReadOnly(name, variable);
        } else {
            using Value = typename NilTaking<V>::type;
            return AddVariable(name, Getter(variable), Erase<void, Value>([variable](Value value) {
                                   *variable = static_cast<V>(std::move(value));
                               }));
        }
    }

    /// A property. It is static when its getter takes nothing.
    template <class Get, class Set>
    ScopeBinder& Variable(std::string_view name, Get getter, Set setter) {
        return AddVariable(name, Getter(getter), MakeCallable(setter));
    }

    template <class Get>
    ScopeBinder& Variable(std::string_view name, Get getter) {
        return ReadOnly(name, getter);
    }

    /// A field, static variable or getter that scripts cannot write.
    template <class Get>
    ScopeBinder& ReadOnly(std::string_view name, Get getter) {
        return AddVariable(name, Getter(getter), {});
    }

    ScopeBinder& Constant(std::string_view name, double number);

    /// A member of an enumeration.
    ScopeBinder& Constant(std::string_view name, const Callable& getter);

    /// The dotted name of the table; "_G" for the globals.
    const std::string& Path() const;

private:
    template <class Get>
    static Callable Getter(Get getter) {
        return MakeCallable(getter);
    }

    template <class V, class C>
    requires(!std::is_function_v<V>) static Callable Getter(V C::*field) { return Erase<const V&, const C&>(field); }

    template <class V>
    requires(!std::is_function_v<V>) static Callable Getter(V* variable) {
        return Erase<const V&>([variable]() -> const V& { return *variable; });
    }

    ScopeBinder& AddFunction(std::string_view name, std::initializer_list<Callable> overloads);
    ScopeBinder& AddConstructor(std::initializer_list<Callable> overloads);
    ScopeBinder& AddVariable(std::string_view name, const Callable& getter, Callable setter);

    lua_State* m_lua;
    Scope* m_scope;
};

}  // namespace Engine::Script
