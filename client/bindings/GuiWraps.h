#pragma once

#include <any>

#include "client/bindings/Wrap.h"
#include "engine/gui/EventDispatcher.h"
#include "engine/gui/display/Picture.h"

// The toolkit as scripts see it; docs/gui.md is their manual.

/// What widgets, timers and drags carry for the game is any script value.
template <>
struct Engine::Script::Convert<std::any> {
    static constexpr TypeDescriptor kType{TypeKind::Any};
    static std::any Read(lua_State* lua, int index, Strictness) { return Stack::ReadValue(lua, index); }
    static void Push(lua_State* lua, const std::any& data) {
        const LuaValue* value = std::any_cast<LuaValue>(&data);
        Stack::PushValue(lua, value ? *value : LuaValue());
    }
};

namespace GuiWraps {

using Engine::Script::ScopeBinder;

/// A package's resource loader as a script writes it: the type is a name.
using ResourceLoader = std::shared_ptr<Engine::Object>(std::string, std::string, std::string,
                                                       Engine::Gui::DestroyMethod&);

/// Declares a variable that gives a dispatcher's listener for one type of event.
void Listener(ScopeBinder& scope, std::string_view name, Engine::Gui::EventType type);
/// Declares the listeners that display objects and widgets have in common.
void TouchListeners(ScopeBinder& scope);
/// Declares variables for widget properties, which take the values that packages give them.
void Properties(ScopeBinder& scope, std::initializer_list<const char*> keys);

/// Declares `Dispose` and `isDisposed`.
template <class T>
void Disposable(ScopeBinder& scope) {
    scope.Function("Dispose", &T::Dispose).Variable("isDisposed", &T::IsDestroyed);
}

}  // namespace GuiWraps
