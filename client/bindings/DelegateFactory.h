#pragma once

#include <string_view>
#include <vector>

#include "engine/script/runtime/LuaDelegate.h"

namespace Engine::Script {
class ScopeBinder;
}

/// Makes delegates of the client's named callback types from Lua functions. A type's name is the dotted path of its
/// constructor, such as "Delegates.Action_int". Main thread only.
///
/// Types of one signature are interchangeable. `Convert<Delegate<F>>::FromScript` gives a value's callable form.
namespace DelegateFactory {

using Value = Engine::Script::LuaDelegate::Pointer;

/// Without a function these give the type's one delegate that does nothing. An unknown type throws `LuaException`.
Value CreateDelegate(std::string_view type, const Engine::Script::LuaFunction& function);

/// The function gets `self` first, even when that is nil.
Value CreateDelegate(std::string_view type, const Engine::Script::LuaFunction& function,
                     const Engine::Script::LuaTable& self);

/// `from` without the first entry that is `other`; null when nothing is left.
Value RemoveDelegate(const Value& from, const Value& other);

/// Declares `Name(function)` and `Name(function, self)` for each type whose path is `Module.Name`, in the order of the
/// factory's table.
void DeclareConstructors(Engine::Script::ScopeBinder module);

/// The paths of the modules that hold constructors, in the order of the table.
std::vector<std::string_view> ConstructorModules();

}  // namespace DelegateFactory
