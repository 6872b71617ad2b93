#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/script/Catalogue.h"
#include "engine/script/LuaException.h"
#include "engine/script/binder/ScopeBinder.h"

namespace Engine::Script {

class LuaState;

/// Makes a shared `T` from its constructor's parameters, for "New": `.New(Construct<Lantern, float>)`.
template <class T, class... Parameters>
std::shared_ptr<T> Construct(Parameters... arguments) {
    return std::make_shared<T>(std::forward<Parameters>(arguments)...);
}

/// Declares host classes and functions to the scripts of one state; docs/binding.md has the conventions.
///
///     lua.Class<Lantern, ScriptComponent>("Lantern")
///         .Function("Light", &Lantern::Light)
///         .Variable("Brightness", &Lantern::Brightness, &Lantern::SetBrightness);
///
/// Everything is declared in the innermost open module, at first the globals. Include this only where things are bound.
class Binder {
public:
    explicit Binder(LuaState& state);

    /// Opens a module inside the innermost. A table that already has the name, a class's included, is extended.
    void BeginModule(std::string_view name);
    void EndModule();

    /// The innermost open module, to add functions and variables to.
    ScopeBinder Module();

    /// A class whose instances scripts refer to. The base need not be registered yet.
    template <class T, class Base = void>
    ScopeBinder Class(std::string_view name) {
        if constexpr (std::is_void_v<Base>) {
            return AddClass(name, kObjectType<T>, nullptr);
        } else {
            static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Object, Base>, "a bound base is an Object");
            return AddClass(name, kObjectType<T>, &typeid(Base));
        }
    }

    /// A record that is copied whenever it crosses. Its "New" ignores any arguments and gives the default value.
    template <class T>
    ScopeBinder ValueType(std::string_view name) {
        return Class<T>(name).Function(
            "New", +[] { return T{}; });
    }

    /// A table of static functions and variables.
    ScopeBinder Library(std::string_view name);

    /// An enumeration with "IntToEnum". Its values have `ToInt`.
    template <class E>
    void Enumeration(std::string_view name, std::initializer_list<std::pair<std::string_view, E>> members) {
        ScopeBinder enumeration = AddEnumeration(name, typeid(E));
        for (const auto& member : members) {
            enumeration.Constant(member.first, MakeCallable([value = member.second] { return value; }));
        }
        enumeration.Function(
            "IntToEnum", +[](int32_t number) { return static_cast<E>(number); });
    }

private:
    ScopeBinder AddClass(std::string_view name, const TypeDescriptor& type, const std::type_info* base);
    ScopeBinder AddEnumeration(std::string_view name, const std::type_info& type);
    Scope& Open(std::string_view name);
    void Register(Scope& scope, std::string_view name);
    std::string PathOf(std::string_view name) const;

    lua_State* m_lua;
    ClassRegistry& m_classes;
    std::vector<Scope*> m_modules;
};

}  // namespace Engine::Script
