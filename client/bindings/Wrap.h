#pragma once

#include <string_view>
#include <vector>

#include "engine/script/Binder.h"

using Engine::Script::Binder;
using Engine::Script::Construct;
using Engine::Script::Overload;
using Engine::Script::ScopeBinder;

/// A wrap: what one class, library or enumeration declares to the scripts, and the module it is seen in. Define one at
/// namespace scope beside its `Register`, in the wrap's file; `LuaBinder::Bind` finds it and calls `Register` once a
/// state, while that module is the innermost open one. Nothing else names it.
///
///     namespace GameFramework_Data_LanternWrap {
///     void Register(Binder& lua) { lua.Class<Lantern>("Lantern").Function("Light", &Lantern::Light); }
///     const Wrap kWrap("GameFramework.Data", "Lantern", &Register);
///     }
///
/// The name places the wrap in its module: the binder lists the order of those the scripts have always had, and any
/// other comes after them, by name. A wrap of several toolkit classes is named after their theme. docs/binding.md.
class Wrap {
public:
    using Members = void (*)(Binder& lua);

    /// Both texts must outlive the program, as literals do.
    Wrap(std::string_view module, std::string_view name, Members members);

    /// Every wrap of the program, in no particular order. Complete once `main` has begun.
    static const std::vector<const Wrap*>& All();

    /// The dotted path of the module, empty for the globals.
    std::string_view Module() const { return m_module; }
    std::string_view Name() const { return m_name; }
    void Register(Binder& lua) const { m_members(lua); }

private:
    std::string_view m_module;
    std::string_view m_name;
    Members m_members;
};
